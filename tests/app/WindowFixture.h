#pragma once
// Drives the real main window on Qt's offscreen platform with the real engine and a
// GStreamer player that plays to a silent sink in real time. Only the dialogs and the
// message boxes are replaced: each dialog takes the next scripted answer, and each
// message box is recorded.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "Dialogs.h"
#include "UnitMP3Editor.h"

struct TShownBox {
    QString Caption, Text;
    TMsgIcon Icon;
};

class TScriptedDialogs : public TDialogSeam {
public:
    // nullopt answers Cancel; an empty queue too.
    std::deque<std::optional<QString>> OpenAnswers, SaveAnswers;
    std::vector<TShownBox> Boxes;
    // The name the last save dialog offered before it was answered.
    QString SaveOffer;

    bool ExecuteOpen(TOpenDialog& Dialog) override { return Answer(OpenAnswers, Dialog); }
    bool ExecuteSave(TSaveDialog& Dialog) override {
        SaveOffer = Dialog.FileName();
        return Answer(SaveAnswers, Dialog);
    }
    void MessageBox(const QString& Caption, const QString& Text, TMsgIcon Icon) override {
        Boxes.push_back({Caption, Text, Icon});
    }
    bool ConfirmReplace(const QString&) override { return true; }

private:
    static bool Answer(std::deque<std::optional<QString>>& Answers, TFileDialogBase& Dialog) {
        if (Answers.empty()) return false;
        const std::optional<QString> Next = Answers.front();
        Answers.pop_front();
        if (!Next) return false;
        Dialog.SetFileName(*Next);
        return true;
    }
};

enum class TWindowState { NoFile, FileOpen, Playing };

// The message texts of the English language file.
TMessages EnglishMessages();

// The path of a committed MP3 fixture.
QString Fixture(const char* Name);

QByteArray FileBytes(const QString& Path);
void WriteBytes(const QString& Path, const QByteArray& Bytes);

// Checks every control that the three states set, as the state table gives them.
void ExpectState(const TFrmMP3Editor& Window, TWindowState State);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies a fixture into the test's own folder (optionally patched) and returns its path.
    QString Copy(const char* Name, const QString& As = {});
    // Chooses Path in the open dialog and presses Open.
    void Open(const QString& Path);
    // Chooses Path in the save dialog and presses Save.
    void Save(const QString& Path);
    // Runs the event loop until Condition holds or TimeoutMs passes.
    bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs = 20000);
    // Replaces the window by one whose player plays to AudioSink (a GStreamer description).
    void MakeWindow(const std::string& AudioSink);

    QTemporaryDir Temp;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TFrmMP3Editor> Window;
};
