; Clipvane-Oberflächentexte: Deutsch.
; Gespeichert als UTF-8. Jeder Fensterabschnitt setzt Eigenschaften der Komponenten
; dieses Fensters: Komponente.Eigenschaft=Wert.

[Messages]
Ms_Opening=Wird geöffnet......
Ms_Waiting=Wird gespeichert......
Ms_Error=Fehler
Ms_Unknow=Unbekannt
Ms_Mono=Mono
Ms_Stereo=Stereo
Ms_Info=Hinweis
Ms_NotMP3=Diese Datei ist keine MP3-Datei.
Ms_NotSaveName=Der Ausschnitt kann nicht über die Datei gespeichert werden, aus der er stammt. Bitte wählen Sie einen anderen Namen:#13#10
Ms_NotSave=Der Ausschnitt konnte nicht gespeichert werden.
Ms_NoAudio=Es wurde keine Audioausgabe gefunden: Die Vorschau ist nicht zu hören.
Ms_SaveSourceUnread=Die Datei, aus der der Ausschnitt stammt, konnte nicht gelesen werden:
Ms_SaveNotCreated=Die Datei konnte nicht angelegt werden:
Ms_SaveNotWritten=Die Datei konnte nicht geschrieben werden:
Ms_NothingToSave=Zwischen Startmarke und Endmarke liegt kein Audio: Es wurde nichts gespeichert.
Ms_FormatChange=Das Audio ändert bei %1 sein Format (Dateien mit verschiedenen Abtastraten aneinandergefügt). Nur das Audio vor dieser Stelle kann abgespielt und gespeichert werden.
Ms_Measuring=Die Lautheit des markierten Abschnitts wird gemessen... %1 %
Ms_Loudness=Markiert: %1 LUFS, Spitze %2 dBFS. Lautstärke beim Speichern: %3
Ms_HeldByPeak=(Spitze begrenzt)
Ms_NoLoudness=Der markierte Abschnitt ist zu kurz oder zu leise zum Messen: seine Lautstärke bleibt.
Ms_GainLayer=Blenden und Lautstärke brauchen MPEG Layer 3 (hier Layer %1). Der einfache Schnitt geht.
Ms_GainFreeFormat=Blenden und Lautstärke gibt es nicht für Dateien im freien Format. Der einfache Schnitt geht.
Ms_NotMeasured=Die Lautheit des markierten Abschnitts wird noch gemessen (%1 %). Bitte speichern Sie erneut, wenn die Seite Wellenform sie zeigt.

[FrmMP3Editor]
Label28.Caption=>> Sprache
RzBmpButton1.Hint=Schließen
RzBmpButton2.Hint=Minimieren
BtnOpenMp3.Hint=MP3-Datei öffnen (Strg+O)
BtnSaveMp3.Hint=Markierten Ausschnitt als neue MP3-Datei speichern (Strg+S)
BtnAbout.Hint=Über Clipvane (F1)
Label27.Caption=Position
BtnMarkStart.Caption=Start setzen
BtnMarkEnd.Caption=Ende setzen
BtnPlayStart.Caption=Ab &Start abspielen
BtnPlayEnd.Caption=Ab &Position abspielen
BtnStop.Caption=S&topp
BtnMarkStart.Hint=Startmarke an die Position setzen ([ oder I)
BtnMarkEnd.Hint=Endmarke an die Position setzen (] oder O)
BtnPlayStart.Hint=Ab der Startmarke abspielen. Umschalt+Leertaste: nur den markierten Abschnitt; F6, F7: zwei Sekunden vor und nach der Start-, der Endmarke
BtnPlayEnd.Hint=Ab der Position abspielen (Leertaste)
BtnStop.Hint=Wiedergabe anhalten (Leertaste)
TrackBarPos.Hint=Links, Rechts: ein Frame; Umschalt+Links, Umschalt+Rechts: eine Sekunde; Pos1, Ende: zur Start- oder Endmarke
TabSheet2.Caption=Allgemein
Label23.Caption=Dateigröße:
Label13.Caption=Format:
Label14.Caption=Kanäle:
Label15.Caption=Abtastrate:
Label16.Caption=Bitrate:
Label17.Caption=Dauer:
TabSheet1.Caption=ID3-Tag V1
TabSheet3.Caption=Wellenform
RzCheckBox1.Caption=Tag speichern
CheckBoxKeepID3v2.Caption=ID3v2-Tag behalten
Label3.Caption=Titel:
Label4.Caption=Interpret:
Label5.Caption=Album:
Label9.Caption=Genre:
Label8.Caption=Titelnummer:
Label6.Caption=Jahr:
Label7.Caption=Kommentar:
LabelFadeIn.Caption=Einblenden:
LabelFadeOut.Caption=Ausblenden:
LabelVolume.Caption=Lautstärke:
LabelNormalise.Caption=Normalisieren auf:
ComboFadeIn.Hint=Am Anfang des gespeicherten Abschnitts aus der Stille einblenden
ComboFadeOut.Hint=An seinem Ende in die Stille ausblenden
ComboVolume.Hint=Lauter oder leiser, in Schritten von etwa 1,5 dB (die Frames werden nicht neu kodiert)
ComboNormalise.Hint=Die Lautheit des markierten Abschnitts möglichst nah an diesen Wert bringen (EBU R128), Spitze unter -1 dBFS
OpenDialog1.Title=MP3-Datei öffnen
SaveDialog1.Title=MP3-Datei speichern
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmAbout]
; A target without a component name sets a property of the window itself.
Caption=Über Clipvane
RzLabel2.Caption=Kostenlose Version {version}
Label1.Caption=Copyright © 2026 Die Clipvane-Autoren. Alle Rechte vorbehalten.
; Keeps the notice line centred under the links.
Label1.Left=80
BtnOk.Caption=&OK
BtnSysClose.Hint=Schließen
