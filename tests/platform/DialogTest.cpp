// Message boxes and file dialogs: the seam, the filter in Qt's syntax (its files matched
// in both letter cases of the extension), and the save dialog's default extension and replace question.
#include "Dialogs.h"
#include "RecordingSeam.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The seam records the box instead of showing it, so the caption, the text with its markup and the
// icon can be checked exactly as they were passed.
TEST(MessageBox, GoesThroughTheSeamUnchanged) {
    TRecordingSeam Seam;
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("<b>Not an MP3</b> file"), TMsgIcon::Information);
    ASSERT_EQ(Seam.Boxes.size(), 1);
    EXPECT_EQ(Seam.Boxes[0].Caption, QStringLiteral("Info"));
    EXPECT_EQ(Seam.Boxes[0].Text, QStringLiteral("<b>Not an MP3</b> file"));
    EXPECT_EQ(Seam.Boxes[0].Icon, TMsgIcon::Information);
}

// The real box, closed as soon as it shows: an empty caption stays empty on its title bar
// (the desktop would put the program's name on a window without a title).
TEST(MessageBox, AnEmptyCaptionStaysEmpty) {
    // The placeholder tells a box with an empty title apart from no box being found at all.
    QString ShownTitle = QStringLiteral("(not shown)");
    // A zero-delay timer fires inside the box's own event loop, once the box is the active modal
    // widget. It reads the title and accepts the box so that ShowMessageBox returns.
    QTimer::singleShot(0, [&ShownTitle] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (Box == nullptr) return;
        // The native window's title is read first, as that is what the title bar shows; the
        // widget's title is used only when there is no native window.
        ShownTitle = Box->windowHandle() != nullptr ? Box->windowHandle()->title() : Box->windowTitle();
        Box->accept();
    });
    ShowMessageBox(QString(), QStringLiteral("text"), TMsgIcon::Information);
    EXPECT_EQ(ShownTitle.trimmed(), QString());
    EXPECT_NE(ShownTitle, QStringLiteral("(not shown)"));
}

// NameFiltersOf turns Description|patterns pairs into Qt's "Description (patterns)" form, with
// semicolons becoming spaces. A description that already names its pattern is left as it is.
TEST(FileFilter, EntriesShowTheirDescriptionAndPatternsOnce) {
    // The designed filter is one entry that already names its pattern.
    EXPECT_EQ(NameFiltersOf(QStringLiteral("MP3(*.mp3)|*.mp3")), QStringList{QStringLiteral("MP3(*.mp3)")});
    EXPECT_EQ(NameFiltersOf(QStringLiteral("MP3 files (*.mp3)|*.mp3")),
              QStringList{QStringLiteral("MP3 files (*.mp3)")});
    EXPECT_EQ(NameFiltersOf(QStringLiteral("Audio|*.mp3;*.Wav|All files|*")),
              (QStringList{QStringLiteral("Audio (*.mp3 *.Wav)"), QStringLiteral("All files (*)")}));
    // An empty filter, or a description with no pattern half, gives no entries.
    EXPECT_TRUE(NameFiltersOf(QString()).isEmpty());
    EXPECT_TRUE(NameFiltersOf(QStringLiteral("Description without patterns")).isEmpty());
}

TEST(FileFilter, TheRealDialogShowsUpperCaseMp3Files) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Creates empty files in both letter cases plus one unrelated file; only the two MP3 names
    // should be listed.
    for (const char* Name : {"low.mp3", "UP.MP3", "notes.txt"}) {
        QFile File(Dir.filePath(QLatin1String(Name)));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    TOpenDialog Open;
    Open.SetFilter(QStringLiteral("MP3(*.mp3)|*.mp3"));
    Open.SetFilterIndex(1);
    Open.SetInitialDir(Dir.path());
    // A plain QFileDialog is prepared from the TOpenDialog's settings, so its list view can be
    // inspected while it is shown.
    QFileDialog Dialog;
    PrepareFileDialog(Dialog, Open);
    EXPECT_EQ(Dialog.nameFilters(), QStringList{QStringLiteral("MP3(*.mp3)")});
    EXPECT_EQ(Dialog.selectedNameFilter(), QStringLiteral("MP3(*.mp3)"));
    Dialog.show();
    auto* View = Dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(View, nullptr);
    // Collects the names under the view's root and sorts them, so the comparison does not depend
    // on the order in which the model adds rows.
    const auto Shown = [&] {
        QStringList Names;
        const QModelIndex Root = View->rootIndex();
        for (int Row = 0; Row < View->model()->rowCount(Root); ++Row)
            Names += View->model()->index(Row, 0, Root).data().toString();
        Names.sort();
        return Names;
    };
    // The folder's rows arrive after the dialog shows, so the test waits up to five seconds for
    // exactly two rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown().size() == 2; }, 5000))
        << Shown().join(u',').toStdString();
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("UP.MP3"), QStringLiteral("low.mp3")}));
}

// WithDefaultExt adds the extension, given with or without its dot, only when the last path part
// has none. A dot in a folder name does not count, a name that starts with a dot counts as having
// no extension, a lone trailing dot is replaced, and an empty extension changes nothing.
TEST(SaveDialog, DefaultExtensionIsAddedToANameWithoutOne) {
    struct {
        const char* Given;
        const char* Ext;
        const char* Want;
    } const Cases[] = {
        {"/tmp/song", "mp3", "/tmp/song.mp3"},
        {"/tmp/song", ".mp3", "/tmp/song.mp3"},
        {"/tmp/song.mp3", "mp3", "/tmp/song.mp3"},
        {"/tmp/song.MP3", "mp3", "/tmp/song.MP3"},
        {"/tmp/song.wav", "mp3", "/tmp/song.wav"}, // an extension of the user's own stays
        {"/tmp/my.folder/song", "mp3", "/tmp/my.folder/song.mp3"},
        {"/tmp/.hidden", "mp3", "/tmp/.hidden.mp3"},
        {"/tmp/song.", "mp3", "/tmp/song.mp3"},
        {"/tmp/song", "", "/tmp/song"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(WithDefaultExt(QLatin1String(C.Given), QLatin1String(C.Ext)), QLatin1String(C.Want))
            << C.Given;
    }
}

TEST(SaveDialog, AsksBeforeReplacingTheFileTheNameWithItsExtensionNames) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QFile Existing(Dir.filePath(QStringLiteral("cut.mp3")));
    ASSERT_TRUE(Existing.open(QIODevice::WriteOnly));
    Existing.close();

    // The seam answers the save dialog with Answer and the replace question with ReplaceAnswer,
    // and it records each path it was asked about.
    TRecordingSeam Seam;
    TSaveDialog Dialog;
    Dialog.SetDefaultExt(QStringLiteral(".mp3"));
    // The answer has no extension, so the question must name the path with .mp3 added, which is
    // the file that already exists.
    Seam.Answer = Dir.filePath(QStringLiteral("cut"));
    Seam.ReplaceAnswer = false;
    // Declining the replace question makes Execute report a cancel.
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Seam.ReplaceAsked, QStringList{Existing.fileName()});

    Seam.ReplaceAnswer = true;
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), Existing.fileName());

    // A new name is taken without a question.
    Seam.ReplaceAsked.clear();
    Seam.Answer = Dir.filePath(QStringLiteral("new"));
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), Dir.filePath(QStringLiteral("new.mp3")));
    EXPECT_TRUE(Seam.ReplaceAsked.isEmpty());

    // An empty answer makes Execute report a cancel.
    Seam.Answer.clear();
    EXPECT_FALSE(Dialog.Execute());
}

TEST(OpenDialog, GivesTheChosenPathOrReportsACancel) {
    TRecordingSeam Seam;
    TOpenDialog Dialog;
    Dialog.SetTitle(QStringLiteral("Open MP3 file"));
    Seam.Answer = QStringLiteral("/music/a.mp3");
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), QStringLiteral("/music/a.mp3"));
    Seam.Answer.clear();
    EXPECT_FALSE(Dialog.Execute());
    // Both calls reached the seam, the cancelled one included.
    EXPECT_EQ(Seam.OpenCalls, 2);
}

} // namespace
