; Clipvane interface texts: English.
; Saved as UTF-8. Each window section sets properties of that window's components:
; Component.Property=Value. A value for a list of lines separates them with "||".

[Messages]
Ms_Opening=Opening......
Ms_Waiting=Saving......
Ms_Error=Error
Ms_Unknow=Unknown
Ms_Mono=Mono
Ms_Stereo=Stereo
Ms_Info=Information
Ms_NotMP3=This file is not an MP3 file.
Ms_NotSaveName=The segment cannot be saved over the file it is cut from. Please choose another name:#13#10
Ms_NotSave=The segment could not be saved.
Ms_NoAudio=No audio output was found, so the preview cannot be heard.
Ms_SaveSourceUnread=The file the segment is cut from could not be read:
Ms_SaveNotCreated=The file could not be created:
Ms_SaveNotWritten=The file could not be written:
Ms_NothingToSave=No audio lies between the start mark and the end mark: nothing was saved.
Ms_FormatChange=The audio changes its format at %1 (files of different sample rates joined). Only the audio before that point can be played and saved.
Ms_Measuring=Measuring the loudness of the marked stretch... %1 %
Ms_Loudness=Marked stretch: %1 LUFS, peak %2 dBFS. Volume on saving: %3
Ms_HeldByPeak=(held back by the peak)
Ms_NoLoudness=The marked stretch is too short or too quiet to measure: its volume stays as it is.
Ms_GainLayer=Fades and volume changes need MPEG Layer 3 (this file is Layer %1). The plain cut works.
Ms_GainFreeFormat=Fades and volume changes are not made on free-format files. The plain cut works.
Ms_NotMeasured=The loudness of the marked stretch is still being measured (%1 %). Please save again when the Waveform page shows it.

[FrmMP3Editor]
Label28.Caption=>> Language
RzBmpButton1.Hint=Close
RzBmpButton2.Hint=Minimize
BtnOpenMp3.Hint=Open an MP3 file (Ctrl+O)
BtnSaveMp3.Hint=Save the marked segment as a new MP3 file (Ctrl+S)
BtnAbout.Hint=About Clipvane (F1)
Label27.Caption=Position
BtnMarkStart.Caption=Mark Start
BtnMarkEnd.Caption=Mark End
BtnPlayStart.Caption=Play from S&tart
BtnPlayEnd.Caption=Play from &Current
BtnStop.Caption=&Stop
BtnMarkStart.Hint=Set the start mark at the position ([ or I)
BtnMarkEnd.Hint=Set the end mark at the position (] or O)
BtnPlayStart.Hint=Play from the start mark. Shift+Space: the marked stretch only; F6, F7: two seconds either side of the start, the end mark
BtnPlayEnd.Hint=Play from the position (Space)
BtnStop.Hint=Stop the preview (Space)
TrackBarPos.Hint=Left, Right: one frame; Shift+Left, Shift+Right: one second; Home, End: to the start or end mark
TabSheet2.Caption=Standard
Label23.Caption=File size:
Label13.Caption=Encoding:
Label14.Caption=Channel:
Label15.Caption=SampleRate:
Label16.Caption=Bitrate:
Label17.Caption=Length:
TabSheet1.Caption=ID3Tags V1
TabSheet3.Caption=Waveform
RzCheckBox1.Caption=Include
CheckBoxKeepID3v2.Caption=Keep the ID3v2 tag
Label3.Caption=Title:
Label4.Caption=Artist:
Label5.Caption=Album:
Label9.Caption=Genre:
Label8.Caption=TrackNumber:
Label6.Caption=Year:
Label7.Caption=Comment:
LabelFadeIn.Caption=Fade in:
LabelFadeOut.Caption=Fade out:
LabelVolume.Caption=Volume:
LabelNormalise.Caption=Normalise to:
ComboFadeIn.Hint=Fade in from silence over the start of the saved stretch
ComboFadeOut.Hint=Fade out to silence over its end
ComboVolume.Hint=Louder or softer, in steps of about 1.5 dB (the frames are not re-encoded)
ComboNormalise.Hint=Bring the loudness of the marked stretch nearest to this (EBU R128), its peak kept under -1 dBFS
OpenDialog1.Title=Open MP3 file
SaveDialog1.Title=Save MP3 file
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmAbout]
; A target without a component name sets a property of the window itself.
Caption=About Clipvane
RzLabel2.Caption=Free version {version}
Label1.Caption=Copyright © 2026 The Clipvane authors. All rights reserved.
BtnOk.Caption=&Ok
BtnSysClose.Hint=Close
