#pragma once
// The interface language: its index, the settings file that remembers it, the
// language files that translate the windows, and the language menu of the main window.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QObject;
class QWidget;

// The current interface language, process-wide: 0 English, 1 Spanish, 2 German,
// 3 Italian, 4 French, 5 Chinese, 6 Japanese (both shown in English), 7 none chosen.
extern uint8_t LangIndex;

// The message texts of the current language, one per key of the section "Messages".
struct TMessages {
    QString Ms_Opening, Ms_Waiting, Ms_Error, Ms_Unknow, Ms_Mono, Ms_Stereo, Ms_Info, Ms_NotMP3,
        Ms_NotSaveName, Ms_NotSave, Ms_NothingToSave, Ms_FormatChange;
    // A preview finds no audio output to play to.
    QString Ms_NoAudio;
    // Why a save failed, shown under Ms_NotSave with the file's name and the system's reason
    // (marks that hold no audio are told by Ms_NothingToSave alone).
    QString Ms_SaveSourceUnread, Ms_SaveNotCreated, Ms_SaveNotWritten;
    // The loudness controls' line: a measurement under way (%1 percent), the measured
    // loudness (%1 LUFS, %2 dBFS peak, %3 the volume change), that change held back by the
    // peak, a stretch that cannot be measured, and why a file takes no fades or volume
    // change (%1 the layer); Save before the measurement is done (%1 percent).
    QString Ms_Measuring, Ms_Loudness, Ms_HeldByPeak, Ms_NoLoudness, Ms_GainLayer, Ms_GainFreeFormat,
        Ms_NotMeasured;
};

// ---- Language files ----

// The language file of LangIndex, relative to AppPath: "Languages/English.isl" etc.
QString LanguageFileName();

// Reads the section "Messages" of the file at Path into Messages, replacing all its
// texts; a missing file or key gives empty texts. "#13#10" in Ms_NotSaveName becomes
// a line break.
void LoadMessages(const QString& Path, TMessages& Messages);

// Applies the section named after Window's objectName in the file at Path to the
// window and the components it owns. Silent: a line that cannot be applied ends the
// section there.
void ApplyLanguageFile(QObject* Window, const QString& Path);

// Sets the published property PropName (any letter case) of Target from the text
// Value: integer, text and list-of-lines properties ("||" separates lines); other
// kinds and a null Target are left alone. Throws std::invalid_argument when an integer
// property is given a value that is not a decimal integer.
void SetPropertyByName(QObject* Target, const QString& PropName, const QString& Value);

// Fills List with the text after the first Separator, then the text before it; with
// no Separator in Text, with Text alone.
void SplitText(const QString& Text, const QString& Separator, QStringList& List);

// Text with every "#13#10" turned into a carriage return and line feed.
QString ExpandLineBreaks(const QString& Text);

// ---- Settings file "Clipvane.ini" (section "LANGUAGE", key "Default") ----
//
// A program in a folder it may write (a build folder) keeps the file beside itself. An
// installed one keeps it in the user's configuration folder, and reads the file beside
// the program, if any, as the default until the user has one of their own.

struct TSettingsFiles {
    QString ReadPath;  // the file the settings are read from
    QString WritePath; // the file they are written to
};

// "$XDG_CONFIG_HOME/clipvane/", or "<Home>/.config/clipvane/" when XdgConfigHome is
// empty or not an absolute path.
QString UserSettingsFolder(const QString& XdgConfigHome, const QString& Home);

// The settings files of a program in ProgramFolder for a user whose folder is UserFolder.
TSettingsFiles LocateSettingsFiles(const QString& ProgramFolder, bool ProgramFolderWritable,
                                   const QString& UserFolder);

// The settings files of this process: AppPath, whether this user may write to it, and
// $XDG_CONFIG_HOME or the home folder.
TSettingsFiles CurrentSettingsFiles();

// Sets LangIndex from the settings file: 7 when there is no valid number, clamped to 0..7.
void ReadSettings();

// Writes LangIndex to the settings file, keeping everything else in it, and makes the
// user's folder when it is missing. Throws std::runtime_error("Unable to write to
// <path>") when the file cannot be written.
void WriteSettings();

// ---- System locale ----

// The index whose word ("english", "german", "spanish", "french", "italian",
// "chinese", "japan") first occurs in the English name of the system's language; 7 when none.
uint8_t DetectSystemLanguage();

// The English name of the language of the process locale, at most 18 characters,
// else the empty text.
QString GetLocaleText();

// Replaces the source of GetLocaleText's raw text (tests); an empty function restores
// the system locale.
void SetLocaleTextProvider(std::function<QString()> Provider);

// ---- Making a language current (main window) ----

// Text itself when it is empty or begins with a digit (a shown time); otherwise the
// current Ms_Unknow text.
QString FixUnknownText(const QString& Text, const TMessages& Messages);

// Makes Index the current language on the main window: title texts, menu check mark,
// message texts, the window's language section, and the position placeholders.
void SetLanguage(QWidget* Window, TMessages& Messages, uint8_t Index);

// Gives the toolkit's own windows (file dialogs, message box buttons, its questions) the
// language Index, from the toolkit's translations in Folder (by default where Qt keeps
// them). English, and a language without such translations, leave its English texts.
// Returns whether a translation was loaded.
bool LoadToolkitTranslation(uint8_t Index, const QString& Folder = QString());

// Opens the language menu PopupMenuView directly below Label28.
void Label28Click(QWidget* Window);

// Click of a language menu item: switches to the item's Tag unless it is current.
void PM_EnglishClick(QWidget* Window, TMessages& Messages, QObject* Sender);
