/*
 * Turns the program's arguments into one action and at most one absolute file name, then prints
 * what that action asks for and gives the exit code. ParseCommandLine walks the arguments once:
 * help and version only replace Run, and an unknown option, a second file or an empty name returns
 * a usage error at once, dropping everything found before it. ReportCommandLine writes help or
 * version to standard output, errors to standard error, and prints nothing for Run.
 */
#include "CommandLine.h"

#include <QFileInfo>

#include <cstdio>

TCommandLine ParseCommandLine(const QStringList& Arguments) {
    TCommandLine Line;
    bool OptionsEnded = false;
    for (const QString& Argument : Arguments) {
        // Only the first "--" ends the options; any later "--" is taken as a file name.
        if (!OptionsEnded && Argument == QLatin1String("--")) {
            OptionsEnded = true;
        } else if (!OptionsEnded &&
                   (Argument == QLatin1String("--help") || Argument == QLatin1String("-h"))) {
            // Only the first of help or version counts: "--version --help" gives Version.
            if (Line.Action == TCommandLine::TAction::Run) Line.Action = TCommandLine::TAction::Help;
        } else if (!OptionsEnded && Argument == QLatin1String("--version")) {
            if (Line.Action == TCommandLine::TAction::Run) Line.Action = TCommandLine::TAction::Version;
        } else if (!OptionsEnded && Argument.startsWith(QLatin1Char('-')) && Argument.size() > 1) {
            return {
                TCommandLine::TAction::UsageError, {}, QStringLiteral("unknown option '%1'").arg(Argument)};
        } else if (!Line.FileName.isEmpty()) {
            return {TCommandLine::TAction::UsageError,
                    {},
                    QStringLiteral("only one file can be opened; '%1' is one too many").arg(Argument)};
        } else if (Argument.isEmpty()) {
            return {TCommandLine::TAction::UsageError, {}, QStringLiteral("the file name is empty")};
        } else {
            // The open dialog gives a full path, and the window shows the path it was given.
            Line.FileName = QFileInfo(Argument).absoluteFilePath();
        }
    }
    return Line;
}

QString UsageText() {
    return QStringLiteral("Usage: clipvane [--help] [--version] [FILE]\n");
}

QString HelpText() {
    return QStringLiteral("Usage: clipvane [OPTION] [FILE]\n"
                          "Cuts one stretch out of an MP3 file without decoding or re-encoding it.\n"
                          "Opens FILE at start-up, as the Open button would.\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "      --version  show the version and exit\n"
                          "  --             end of options: the next argument is the file\n");
}

QString VersionText() {
    return QStringLiteral("clipvane " CLIPVANE_VERSION "\n");
}

int ReportCommandLine(const TCommandLine& Line) {
    const auto Print = [](std::FILE* Stream, const QString& Text) {
        // Each text is flushed at once; it is converted to the locale's 8-bit encoding first.
        std::fputs(Text.toLocal8Bit().constData(), Stream);
        std::fflush(Stream);
    };
    switch (Line.Action) {
    case TCommandLine::TAction::Help:
        Print(stdout, HelpText());
        return 0;
    case TCommandLine::TAction::Version:
        Print(stdout, VersionText());
        return 0;
    case TCommandLine::TAction::UsageError:
        Print(stderr, QStringLiteral("clipvane: ") + Line.ErrorText + QLatin1Char('\n') + UsageText() +
                          QStringLiteral("Try 'clipvane --help' for more information.\n"));
        return 2;
    case TCommandLine::TAction::Run:
        break;
    }
    // Run prints nothing and gives 0, so the caller goes on to start the window.
    return 0;
}
