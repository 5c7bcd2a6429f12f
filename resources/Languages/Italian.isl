; Testi dell'interfaccia di Clipvane: italiano.
; Salvato in UTF-8. Ogni sezione di finestra imposta proprietà dei componenti di
; quella finestra: Componente.Proprietà=Valore.

[Messages]
Ms_Opening=Apertura in corso......
Ms_Waiting=Salvataggio in corso......
Ms_Error=Errore
Ms_Unknow=Sconosciuto
Ms_Mono=Mono
Ms_Stereo=Stereo
Ms_Info=Informazione
Ms_NotMP3=Questo file non è un file MP3.
Ms_NotSaveName=Il segmento non può essere salvato sopra il file da cui è tratto. Scegliere un altro nome:#13#10
Ms_NotSave=Impossibile salvare il segmento.
Ms_NoAudio=Nessuna uscita audio trovata: l'anteprima non si può ascoltare.
Ms_SaveSourceUnread=Impossibile leggere il file da cui si taglia il segmento:
Ms_SaveNotCreated=Impossibile creare il file:
Ms_SaveNotWritten=Impossibile scrivere il file:
Ms_NothingToSave=Non c'è audio tra il segno di inizio e il segno di fine: non è stato salvato nulla.
Ms_FormatChange=L'audio cambia formato a %1 (file con frequenze di campionamento diverse uniti). Si può riprodurre e salvare solo l'audio prima di quel punto.
Ms_Measuring=Misurazione della loudness del tratto marcato... %1 %
Ms_Loudness=Tratto marcato: %1 LUFS, picco %2 dBFS. Volume al salvataggio: %3
Ms_HeldByPeak=(limitato dal picco)
Ms_NoLoudness=Il tratto marcato è troppo breve o troppo silenzioso per misurarlo: il volume resta invariato.
Ms_GainLayer=Dissolvenze e volume richiedono MPEG Layer 3 (questo file è Layer %1). Il taglio semplice funziona.
Ms_GainFreeFormat=Dissolvenze e volume non si applicano ai file a formato libero. Il taglio semplice funziona.
Ms_NotMeasured=La loudness del tratto marcato è ancora in misurazione (%1 %). Salvare di nuovo quando la pagina Forma d'onda la mostra.

[FrmMP3Editor]
Label28.Caption=>> Lingua
RzBmpButton1.Hint=Chiudi
RzBmpButton2.Hint=Riduci a icona
BtnOpenMp3.Hint=Apri un file MP3 (Ctrl+O)
BtnSaveMp3.Hint=Salva il segmento marcato come nuovo file MP3 (Ctrl+S)
BtnAbout.Hint=Informazioni su Clipvane (F1)
Label27.Caption=Posizione
BtnMarkStart.Caption=Segna inizio
BtnMarkEnd.Caption=Segna fine
BtnPlayStart.Caption=Riproduci dall'&inizio
BtnPlayEnd.Caption=Riproduci dalla &posizione
BtnStop.Caption=&Ferma
BtnMarkStart.Hint=Imposta il segno di inizio alla posizione ([ o I)
BtnMarkEnd.Hint=Imposta il segno di fine alla posizione (] o O)
BtnPlayStart.Hint=Riproduci dal segno di inizio. Maiusc+Spazio: solo il tratto segnato; F6, F7: due secondi prima e dopo il segno di inizio, di fine
BtnPlayEnd.Hint=Riproduci dalla posizione (Spazio)
BtnStop.Hint=Ferma la riproduzione (Spazio)
TrackBarPos.Hint=Sinistra, Destra: un frame; Maiusc+Sinistra, Maiusc+Destra: un secondo; Home, Fine: al segno di inizio o di fine
TabSheet2.Caption=Generale
Label23.Caption=Dimensione:
Label13.Caption=Formato:
Label14.Caption=Canali:
Label15.Caption=Campionamento:
Label16.Caption=Bitrate:
Label17.Caption=Durata:
TabSheet1.Caption=Tag ID3 V1
TabSheet3.Caption=Forma d'onda
RzCheckBox1.Caption=Includi
CheckBoxKeepID3v2.Caption=Mantieni il tag ID3v2
Label3.Caption=Titolo:
Label4.Caption=Artista:
Label5.Caption=Album:
Label9.Caption=Genere:
Label8.Caption=N. traccia:
Label6.Caption=Anno:
Label7.Caption=Commento:
LabelFadeIn.Caption=Dissolvenza in entrata:
LabelFadeOut.Caption=Dissolvenza in uscita:
LabelVolume.Caption=Volume:
LabelNormalise.Caption=Normalizza a:
ComboFadeIn.Hint=Entrata dal silenzio all'inizio del tratto salvato
ComboFadeOut.Hint=Uscita verso il silenzio alla fine
ComboVolume.Hint=Più forte o più piano, a passi di circa 1,5 dB (i frame non vengono ricodificati)
ComboNormalise.Hint=Porta la loudness del tratto marcato il più vicino possibile a questo valore (EBU R128), picco sotto -1 dBFS
OpenDialog1.Title=Apri file MP3
SaveDialog1.Title=Salva file MP3
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmAbout]
; A target without a component name sets a property of the window itself.
Caption=Informazioni su Clipvane
RzLabel2.Caption=Versione gratuita {version}
Label1.Caption=Copyright © 2026 Gli autori di Clipvane. Tutti i diritti riservati.
; Keeps the notice line centred under the links.
Label1.Left=88
BtnOk.Caption=&OK
BtnSysClose.Hint=Chiudi
