#include "SaveFailureText.h"

#include <QFile>

// Maps each kind of save failure to one of the language file's words and joins it with the file
// name and the system's reason, one per line.
QString SaveFailureText(const TSaveError& Error, const TSaveFailureWords& Words) {
    QString Kind;
    switch (Error.What) {
    case TSaveFailure::None:
        // No failure gives empty text, without even the first line.
        return {};
    case TSaveFailure::NoSource:
    case TSaveFailure::SourceGone:
    case TSaveFailure::SourceNotOpened:
    case TSaveFailure::ReadFailed:
        Kind = Words.SourceUnread;
        break;
    case TSaveFailure::OutputIsSource:
    case TSaveFailure::OutputNotRegular:
    case TSaveFailure::OutputExists:
    case TSaveFailure::CreateFailed:
        Kind = Words.NotCreated;
        break;
    case TSaveFailure::WriteFailed:
    case TSaveFailure::CommitFailed:
        Kind = Words.NotWritten;
        break;
    case TSaveFailure::NothingToWrite:
        Kind = Words.NothingToSave;
        break;
    }
    QString Text = Words.NotSaved;
    const auto AddLine = [&Text](const QString& Line) {
        // Empty parts are skipped, so a missing file name or reason leaves no blank line.
        if (Line.isEmpty()) return;
        if (!Text.isEmpty()) Text += QLatin1Char('\n');
        Text += Line;
    };
    if (Kind.isEmpty()) {
        // A language file without the words: the engine's own line, which names the file.
        AddLine(QString::fromLocal8Bit(Error.Text()));
        return Text;
    }
    AddLine(Kind);
    AddLine(QFile::decodeName(QByteArray::fromStdString(Error.FileName)));
    AddLine(QString::fromLocal8Bit(Error.SystemText()));
    return Text;
}
