#pragma once
// The program's command line: "clipvane [FILE]", --help and --version. Qt's own
// options are not taken: the application object sees only the program's name.

#include <QString>
#include <QStringList>

struct TCommandLine {
    enum class TAction { Run, Help, Version, UsageError };
    TAction Action = TAction::Run;
    QString FileName;  // the file to open at start-up (Run), empty for none
    QString ErrorText; // what was wrong (UsageError), one line without its ending
};

// Arguments are the command line without the program's name. "--" ends the options, so
// a file whose name begins with "-" can be given after it.
TCommandLine ParseCommandLine(const QStringList& Arguments);

// The full help text (for --help) and the short usage (for a wrong command line),
// each ending in a line break.
QString HelpText();
QString UsageText();
QString VersionText();

// What the program does with a command line other than Run: prints to standard output
// (help, version) or standard error (usage error) and gives the exit code: 0, or 2 for
// a wrong command line.
int ReportCommandLine(const TCommandLine& Line);
