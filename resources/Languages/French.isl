; Textes de l'interface de Clipvane : français.
; Enregistré en UTF-8. Chaque section de fenêtre règle des propriétés des composants
; de cette fenêtre : Composant.Propriété=Valeur.

[Messages]
Ms_Opening=Ouverture......
Ms_Waiting=Enregistrement......
Ms_Error=Erreur
Ms_Unknow=Inconnu
Ms_Mono=Mono
Ms_Stereo=Stéréo
Ms_Info=Information
Ms_NotMP3=Ce fichier n'est pas un fichier MP3.
Ms_NotSaveName=Le segment ne peut pas être enregistré sur le fichier dont il est extrait. Choisissez un autre nom :#13#10
Ms_NotSave=Le segment n'a pas pu être enregistré.
Ms_NoAudio=Aucune sortie audio n'a été trouvée : l'aperçu ne peut pas être écouté.
Ms_SaveSourceUnread=Impossible de lire le fichier dont le segment est extrait :
Ms_SaveNotCreated=Impossible de créer le fichier :
Ms_SaveNotWritten=Impossible d'écrire le fichier :
Ms_NothingToSave=Il n'y a pas d'audio entre le repère de début et le repère de fin : rien n'a été enregistré.
Ms_FormatChange=L'audio change de format à %1 (fichiers de fréquences d'échantillonnage différentes mis bout à bout). Seul l'audio avant ce point peut être lu et enregistré.
Ms_Measuring=Mesure de la sonie du passage marqué... %1 %
Ms_Loudness=Passage marqué : %1 LUFS, crête %2 dBFS. À l'enregistrement : %3
Ms_HeldByPeak=(limité par la crête)
Ms_NoLoudness=Le passage marqué est trop court ou trop faible pour être mesuré : son volume reste inchangé.
Ms_GainLayer=Fondus et volume demandent MPEG Layer 3 (ce fichier est Layer %1). La coupe simple fonctionne.
Ms_GainFreeFormat=Fondus et volume ne s'appliquent pas au format libre. La coupe simple fonctionne.
Ms_NotMeasured=La sonie du passage marqué est encore en cours de mesure (%1 %). Enregistrez à nouveau quand la page Forme d'onde l'affiche.

[FrmMP3Editor]
Label28.Caption=>> Langue
RzBmpButton1.Hint=Fermer
RzBmpButton2.Hint=Réduire
BtnOpenMp3.Hint=Ouvrir un fichier MP3 (Ctrl+O)
BtnSaveMp3.Hint=Enregistrer le segment marqué dans un nouveau fichier MP3 (Ctrl+S)
BtnAbout.Hint=À propos de Clipvane (F1)
Label27.Caption=Position
BtnMarkStart.Caption=Marquer début
BtnMarkEnd.Caption=Marquer fin
BtnPlayStart.Caption=Lire depuis le &début
BtnPlayEnd.Caption=Lire depuis la &position
BtnStop.Caption=&Arrêter
BtnMarkStart.Hint=Placer la marque de début à la position ([ ou I)
BtnMarkEnd.Hint=Placer la marque de fin à la position (] ou O)
BtnPlayStart.Hint=Lire depuis la marque de début. Maj+Espace : seulement le passage marqué ; F6, F7 : deux secondes de part et d'autre de la marque de début, de fin
BtnPlayEnd.Hint=Lire depuis la position (Espace)
BtnStop.Hint=Arrêter la lecture (Espace)
TrackBarPos.Hint=Gauche, Droite : une trame ; Maj+Gauche, Maj+Droite : une seconde ; Origine, Fin : à la marque de début ou de fin
TabSheet2.Caption=Général
Label23.Caption=Taille :
Label13.Caption=Format :
Label14.Caption=Canaux :
Label15.Caption=Fréquence :
Label16.Caption=Débit :
Label17.Caption=Durée :
TabSheet1.Caption=Tag ID3 V1
TabSheet3.Caption=Forme d'onde
RzCheckBox1.Caption=Inclure
CheckBoxKeepID3v2.Caption=Conserver la balise ID3v2
Label3.Caption=Titre :
Label4.Caption=Artiste :
Label5.Caption=Album :
Label9.Caption=Genre :
Label8.Caption=N° de piste :
Label6.Caption=Année:
Label7.Caption=Commentaire :
LabelFadeIn.Caption=Fondu d'entrée :
LabelFadeOut.Caption=Fondu de sortie :
LabelVolume.Caption=Volume :
LabelNormalise.Caption=Normaliser à :
ComboFadeIn.Hint=Entrée depuis le silence au début du passage enregistré
ComboFadeOut.Hint=Sortie vers le silence à la fin
ComboVolume.Hint=Plus fort ou plus doux, par pas d'environ 1,5 dB (les trames ne sont pas réencodées)
ComboNormalise.Hint=Amener la sonie du passage marqué au plus près de cette valeur (EBU R128), crête sous -1 dBFS
OpenDialog1.Title=Ouvrir un fichier MP3
SaveDialog1.Title=Enregistrer le fichier MP3
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmAbout]
; A target without a component name sets a property of the window itself.
Caption=À propos de Clipvane
RzLabel2.Caption=Version gratuite {version}
Label1.Caption=Copyright © 2026 Les auteurs de Clipvane. Tous droits réservés.
; Keeps the notice line centred under the links.
Label1.Left=82
BtnOk.Caption=&OK
BtnSysClose.Hint=Fermer
