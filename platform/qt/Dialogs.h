#pragma once
// Modal message boxes and the file-open and file-save dialogs, all behind one seam that
// tests replace so that nothing waits on a real modal dialog.

#include <QObject>
#include <QString>
#include <QStringList>

enum class TMsgIcon { Information, Error };

// A modal box with one OK button; caption and text are shown unchanged (plain text).
void ShowMessageBox(const QString& Caption, const QString& Text, TMsgIcon Icon);

class QFileDialog;
class TOpenDialog;
class TSaveDialog;

class TDialogSeam {
public:
    virtual ~TDialogSeam();
    // Ask for a file as the dialog describes; set Dialog's FileName and return true, or
    // return false for a cancelled dialog.
    virtual bool ExecuteOpen(TOpenDialog& Dialog) = 0;
    // Likewise; the default extension is added afterwards by TSaveDialog itself.
    virtual bool ExecuteSave(TSaveDialog& Dialog) = 0;
    virtual void MessageBox(const QString& Caption, const QString& Text, TMsgIcon Icon) = 0;
    // Whether an existing file may be replaced. Answering false cancels the save dialog.
    virtual bool ConfirmReplace(const QString& FileName);
};

// Installs a seam (not owned); nullptr restores the real dialogs.
void SetDialogSeam(TDialogSeam* Seam);
TDialogSeam* DialogSeam();

// The filter text "Description|Patterns|Description|Patterns" as the entries of Qt's name
// filters: "Description (patterns)", or the description alone when it already ends in its
// patterns ("MP3(*.mp3)"). Patterns are separated by ";".
QStringList NameFiltersOf(const QString& Filter);

// A file name with the default extension ("mp3" or ".mp3") appended when its last path
// element has none.
QString WithDefaultExt(const QString& FileName, const QString& DefaultExt);

class TFileDialogBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    // Not published: the chosen file is no text for a language file.
    Q_PROPERTY(QString fileName READ FileName WRITE SetFileName)

public:
    explicit TFileDialogBase(QObject* Parent = nullptr);

    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& Value) { FFilter = Value; }
    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& Value) { FDefaultExt = Value; }
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& Value) { FInitialDir = Value; }
    // 1-based, as the filter entries are counted.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // The full path of the chosen file.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }

protected:
    QWidget* ParentWindow() const;

private:
    QString FTitle, FFilter, FDefaultExt, FInitialDir, FFileName;
    int FFilterIndex = 1;
    int FTag = 0;
};

// Gives Qt's file dialog the title, filter entries (the chosen one selected, its files
// matched in every letter case), start folder and file name of Base.
void PrepareFileDialog(QFileDialog& Dialog, const TFileDialogBase& Base);

class TOpenDialog : public TFileDialogBase {
    Q_OBJECT
public:
    explicit TOpenDialog(QObject* Parent = nullptr);
    // Modal; true when a file was chosen (FileName holds its full path).
    bool Execute();
};

class TSaveDialog : public TFileDialogBase {
    Q_OBJECT
public:
    explicit TSaveDialog(QObject* Parent = nullptr);
    // Modal; adds the default extension to a name given without one and asks before
    // replacing an existing file. True when a name was chosen.
    bool Execute();
};
