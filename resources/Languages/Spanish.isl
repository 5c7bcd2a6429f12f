; Textos de la interfaz de Clipvane: español.
; Guardado en UTF-8. Cada sección de ventana fija propiedades de los componentes
; de esa ventana: Componente.Propiedad=Valor.

[Messages]
Ms_Opening=Abriendo......
Ms_Waiting=Guardando......
Ms_Error=Error
Ms_Unknow=Desconocido
Ms_Mono=Mono
Ms_Stereo=Estéreo
Ms_Info=Información
Ms_NotMP3=Este archivo no es un archivo MP3.
Ms_NotSaveName=El fragmento no se puede guardar sobre el archivo del que se extrae. Elija otro nombre:#13#10
Ms_NotSave=No se pudo guardar el fragmento.
Ms_NoAudio=No se ha encontrado ninguna salida de audio: la vista previa no se puede escuchar.
Ms_SaveSourceUnread=No se pudo leer el archivo del que se corta el fragmento:
Ms_SaveNotCreated=No se pudo crear el archivo:
Ms_SaveNotWritten=No se pudo escribir el archivo:
Ms_NothingToSave=No hay audio entre la marca de inicio y la marca de fin: no se ha guardado nada.
Ms_FormatChange=El audio cambia de formato en %1 (archivos de distintas frecuencias de muestreo unidos). Solo se puede reproducir y guardar el audio anterior a ese punto.
Ms_Measuring=Midiendo la sonoridad del tramo marcado... %1 %
Ms_Loudness=Tramo marcado: %1 LUFS, pico %2 dBFS. Volumen al guardar: %3
Ms_HeldByPeak=(limitado por el pico)
Ms_NoLoudness=El tramo marcado es demasiado corto o silencioso para medirlo: su volumen no cambia.
Ms_GainLayer=Fundidos y volumen necesitan MPEG Layer 3 (este archivo es Layer %1). El corte simple funciona.
Ms_GainFreeFormat=Los fundidos y el volumen no se aplican a archivos de formato libre. El corte simple funciona.
Ms_NotMeasured=La sonoridad del tramo marcado aún se está midiendo (%1 %). Guarde de nuevo cuando la página Forma de onda la muestre.

[FrmMP3Editor]
Label28.Caption=>> Idioma
RzBmpButton1.Hint=Cerrar
RzBmpButton2.Hint=Minimizar
BtnOpenMp3.Hint=Abrir un archivo MP3 (Ctrl+O)
BtnSaveMp3.Hint=Guardar el fragmento marcado como un nuevo archivo MP3 (Ctrl+S)
BtnAbout.Hint=Acerca de Clipvane (F1)
Label27.Caption=Posición
BtnMarkStart.Caption=Marcar inicio
BtnMarkEnd.Caption=Marcar final
BtnPlayStart.Caption=Reproducir desde el &inicio
BtnPlayEnd.Caption=Reproducir desde la &posición
BtnStop.Caption=&Detener
BtnMarkStart.Hint=Poner la marca de inicio en la posición ([ o I)
BtnMarkEnd.Hint=Poner la marca final en la posición (] u O)
BtnPlayStart.Hint=Reproducir desde la marca de inicio. Mayús+Espacio: solo el tramo marcado; F6, F7: dos segundos a cada lado de la marca de inicio, de fin
BtnPlayEnd.Hint=Reproducir desde la posición (Espacio)
BtnStop.Hint=Detener la reproducción (Espacio)
TrackBarPos.Hint=Izquierda, Derecha: una trama; Mayús+Izquierda, Mayús+Derecha: un segundo; Inicio, Fin: a la marca de inicio o final
TabSheet2.Caption=General
Label23.Caption=Tamaño:
Label13.Caption=Formato:
Label14.Caption=Canales:
Label15.Caption=Muestreo:
Label16.Caption=Tasa de bits:
Label17.Caption=Duración:
TabSheet1.Caption=Etiqueta ID3 V1
TabSheet3.Caption=Forma de onda
RzCheckBox1.Caption=Incluir
CheckBoxKeepID3v2.Caption=Conservar la etiqueta ID3v2
Label3.Caption=Título:
Label4.Caption=Artista:
Label5.Caption=Álbum:
Label9.Caption=Género:
Label8.Caption=N.º de pista:
Label6.Caption=Año:
Label7.Caption=Comentario:
LabelFadeIn.Caption=Fundido de entrada:
LabelFadeOut.Caption=Fundido de salida:
LabelVolume.Caption=Volumen:
LabelNormalise.Caption=Normalizar a:
ComboFadeIn.Hint=Entrada desde el silencio al principio del tramo guardado
ComboFadeOut.Hint=Salida hacia el silencio al final
ComboVolume.Hint=Más fuerte o más suave, en pasos de unos 1,5 dB (las tramas no se recodifican)
ComboNormalise.Hint=Acercar la sonoridad del tramo marcado a este valor (EBU R128), con el pico por debajo de -1 dBFS
OpenDialog1.Title=Abrir archivo MP3
SaveDialog1.Title=Guardar archivo MP3
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmAbout]
; A target without a component name sets a property of the window itself.
Caption=Acerca de Clipvane
RzLabel2.Caption=Versión gratuita {version}
Label1.Caption=Copyright © 2026 Los autores de Clipvane. Todos los derechos reservados.
; Keeps the notice line centred under the links.
Label1.Left=60
BtnOk.Caption=&Aceptar
BtnSysClose.Hint=Cerrar
