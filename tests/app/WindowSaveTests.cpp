// Saving the marked segment: the output's bytes and tag, the refusal of the open file,
// and every way the write can fail, none of which may touch the source.

#include <QDir>
#include <QFile>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "CodePage.h"
#include "GainChoice.h"
#include "GainPanel.h"
#include "Mp3Header.h"
#include "SideInfo.h"
#include "WindowFixture.h"

namespace {

// Whether Saved is a piece of the source's audio, copied byte for byte and not empty.
bool IsPieceOf(const QByteArray& Saved, const QByteArray& Source) {
    return !Saved.isEmpty() && Source.indexOf(Saved) >= 0;
}

// The length of the frame that Bytes begins with, 0 when they begin with none.
qsizetype FrameLength(const QByteArray& Bytes) {
    TFrameHeader Header;
    return Bytes.size() >= 4 && DecodeFrameHeader(reinterpret_cast<const uint8_t*>(Bytes.constData()), Header)
               ? Header.FrameBytes
               : 0;
}

// Whether Saved is a cut of the Layer III source: the cut's own header frame and at
// most one helper frame of its own, then a piece of the source's audio.
bool IsCutOf(const QByteArray& Saved, const QByteArray& Source) {
    QByteArray Rest = Saved.mid(FrameLength(Saved));
    if (Rest.size() == Saved.size()) return false;
    return IsPieceOf(Rest, Source) || IsPieceOf(Rest.mid(FrameLength(Rest)), Source);
}

// The frames of Changed that differ from Plain's (files of the same frames from their
// first byte); -1 when one differs outside its header, CRC and side information.
int ChangedSideInfoFrames(const QByteArray& Plain, const QByteArray& Changed) {
    if (Plain.size() != Changed.size()) return -1;
    const auto* Bytes = reinterpret_cast<const uint8_t*>(Changed.constData());
    int Count = 0;
    TFrameHeader Header;
    qsizetype Offset = 0;
    while (Offset + 4 <= Changed.size() && DecodeFrameHeader(Bytes + Offset, Header)) {
        const qsizetype End = std::min<qsizetype>(Offset + Header.FrameBytes, Changed.size());
        const qsizetype SideEnd = Offset + (HasCrc(Bytes + Offset) ? 6 : 4) + SideInfoBytes(Header);
        if (Plain.mid(Offset, End - Offset) != Changed.mid(Offset, End - Offset)) {
            if (Plain.mid(SideEnd, End - SideEnd) != Changed.mid(SideEnd, End - SideEnd)) return -1;
            ++Count;
        }
        Offset = End;
    }
    // Whatever follows the frames (a tag) is the same.
    return Plain.mid(Offset) == Changed.mid(Offset) ? Count : -1;
}

// Lowers the largest file this process may write, as a full disk would stop a write.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes) {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FSavedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = FSaved;
        Limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSavedSignal);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FSaved{};
    void (*FSavedSignal)(int) = nullptr;
};

} // namespace

TEST_F(WindowTest, SavesTheWholeAudioWithTheTagFromTheBoxes) {
    const QString Source = Copy("mpeg1-44k-stereo-id3v1.mp3");
    const QByteArray SourceBytes = FileBytes(Source);
    Open(Source);
    SetAnsiCodePage(1252);
    Window->RzEdit1->SetText(QString::fromUtf8("Caf\xc3\xa9 title"));
    Window->RzEdit3->SetText(QString(40, 'A')); // the album box has no limit; the field keeps 30
    Window->RzEdit5->SetText("12");
    Window->RzEdit7->SetText(QString(30, 'c'));
    Window->RzComboBox1->SetItemIndex(-1);

    const QString Output = Temp.filePath("segment.mp3");
    Save(Output);
    SetAnsiCodePage(0);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_FALSE(Window->PanelState->Visible());

    const QByteArray Saved = FileBytes(Output);
    ASSERT_GT(Saved.size(), 128 + 4000); // the frames of the whole audio and the tag
    EXPECT_TRUE(IsCutOf(Saved.chopped(128), SourceBytes.chopped(128)));
    const QByteArray Tag = Saved.right(128);
    EXPECT_EQ(Tag.left(3), "TAG");
    EXPECT_EQ(Tag.mid(3, 30), QByteArray("Caf\xe9 title") + QByteArray(20, '\0'));
    EXPECT_EQ(Tag.mid(33, 30), QByteArray("Clipvane Tests") + QByteArray(16, '\0'));
    EXPECT_EQ(Tag.mid(63, 30), QByteArray(30, 'A'));
    EXPECT_EQ(Tag.mid(93, 4), "2026");
    EXPECT_EQ(Tag.mid(97, 28), QByteArray(28, 'c'));
    EXPECT_EQ(Tag[125], '\0');
    EXPECT_EQ(static_cast<uint8_t>(Tag[126]), 12);
    EXPECT_EQ(static_cast<uint8_t>(Tag[127]), 255);
    EXPECT_EQ(FileBytes(Source), SourceBytes);

    // Without "Include" no tag is written, also for a source that has one; a further
    // segment of the same file can be saved right away.
    Window->RzCheckBox1->click();
    const QString Bare = Temp.filePath("bare");
    Save(Bare);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(FileBytes(Bare + ".mp3"), Saved.chopped(128)); // ".mp3" added by the dialog
}

// Save offers a name that says what was cut, beside the open file.
TEST_F(WindowTest, SaveSuggestsTheMarkedStretchBesideTheOpenFile) {
    Open(Copy("play-3s.mp3", QStringLiteral("song.mp3")));
    Window->TrackBarPos->SetPosition(1000);
    Window->BtnMarkStart->click();
    Window->TrackBarPos->SetPosition(2500);
    Window->BtnMarkEnd->click();
    Dialogs.SaveAnswers.push_back(std::nullopt); // the user cancels
    Window->BtnSaveMp3->click();
    EXPECT_EQ(Dialogs.SaveOffer, Temp.filePath(QStringLiteral("song (0m01s\u20130m02.500s).mp3")));
    EXPECT_EQ(Window->SaveDialog1->InitialDir(), QDir(Temp.path()).absolutePath());
}

// Marks that hold no audio between them (in reverse order, or both at the end) save
// nothing, not even the tag, and say so.
TEST_F(WindowTest, MarksWithNoAudioBetweenThemAreRefused) {
    Open(Copy("mpeg1-44k-stereo-id3v1.mp3"));
    const int Length = Window->TrackBarPos->Max();
    for (const auto& [Start, End] : {std::pair{800, 100}, {500, 500}, {Length, Length}}) {
        SCOPED_TRACE(testing::Message() << Start << ".." << End);
        Window->TrackBarPos->SetPosition(Start);
        Window->BtnMarkStart->click();
        Window->TrackBarPos->SetPosition(End);
        Window->BtnMarkEnd->click();
        Dialogs.Boxes.clear();
        const QString Output = Temp.filePath("empty.mp3");
        Save(Output);
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Information");
        EXPECT_EQ(Dialogs.Boxes[0].Text, "No audio lies between the marks: nothing was saved.");
        EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Information);
        EXPECT_FALSE(QFile::exists(Output));
        EXPECT_TRUE(QDir(Temp.path()).entryList({".*clipvane*"}, QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_FALSE(Window->PanelState->Visible());
        ExpectState(*Window, TWindowState::FileOpen);
    }
}

TEST_F(WindowTest, RefusesToSaveOntoTheOpenFile) {
    const QString Source = Copy("mpeg1-44k-stereo.mp3", "Open.mp3");
    const QByteArray SourceBytes = FileBytes(Source);
    Open(Source);
    const QString Link = Temp.filePath("link.mp3");
    ASSERT_TRUE(QFile::link(Source, Link));
    const QString HardLink = Temp.filePath("hard.mp3");
    ASSERT_EQ(::link(QFile::encodeName(Source).constData(), QFile::encodeName(HardLink).constData()), 0);
    const QString Spellings[] = {
        Source,
        Temp.filePath("OPEN.MP3"),          // other letter case
        Link,                               // a symbolic link to it
        HardLink,                           // another name of the same file
        Temp.path() + "/./sub/../Open.mp3", // another spelling of the path
    };
    ASSERT_TRUE(QDir(Temp.path()).mkdir("sub"));
    for (const QString& Path : Spellings) {
        SCOPED_TRACE(Path.toStdString());
        Dialogs.Boxes.clear();
        Save(Path);
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Information");
        EXPECT_EQ(Dialogs.Boxes[0].Text, "Please choose another name than the open file:\r\n" + Path);
        EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Information);
        EXPECT_EQ(FileBytes(Source), SourceBytes);
        EXPECT_FALSE(Window->PanelState->Visible());
        ExpectState(*Window, TWindowState::FileOpen);
    }
    EXPECT_FALSE(QFile::exists(Temp.filePath("OPEN.MP3")));
}

TEST_F(WindowTest, AFailedSaveShowsTheErrorBoxAndCanBeTriedAgain) {
    const QString Source = Copy("mpeg1-44k-stereo.mp3");
    const QByteArray SourceBytes = FileBytes(Source);
    Open(Source);

    // A folder that does not exist, /proc (which takes no new files, not even from root),
    // and a folder that may not be written (unless we are root, whom permissions do not stop).
    // The message names the file and the system's reason.
    QList<QPair<QString, QString>> Unwritable = {
        {Temp.filePath("no-such-folder/out.mp3"), "No such file or directory"},
        {"/proc/clipvane-out.mp3", QString()}};
    const QString Locked = Temp.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(Locked));
    QFile::setPermissions(Locked, QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() != 0) Unwritable.append({Locked + "/out.mp3", "Permission denied"});
    for (const auto& [Path, Reason] : Unwritable) {
        SCOPED_TRACE(Path.toStdString());
        Dialogs.Boxes.clear();
        Save(Path);
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Error");
        EXPECT_TRUE(Dialogs.Boxes[0].Text.startsWith(
            "The segment could not be saved.\nThe file could not be created:\n" + Path + "\n"))
            << Dialogs.Boxes[0].Text.toStdString();
        if (!Reason.isEmpty()) {
            EXPECT_TRUE(Dialogs.Boxes[0].Text.endsWith("\n" + Reason));
        }
        EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Error);
        EXPECT_FALSE(Window->PanelState->Visible());
        ExpectState(*Window, TWindowState::FileOpen);
    }
    QFile::setPermissions(Locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Dialogs.Boxes.clear();
    Save(Temp.filePath("fine.mp3"));
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_TRUE(IsCutOf(FileBytes(Temp.filePath("fine.mp3")), SourceBytes));
    EXPECT_EQ(FileBytes(Source), SourceBytes);
}

TEST_F(WindowTest, SavingFromASourceDeletedSinceItsOpenFails) {
    const QString Source = Copy("mpeg1-44k-stereo.mp3");
    Open(Source);
    ASSERT_TRUE(QFile::remove(Source));
    Save(Temp.filePath("out.mp3"));
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Error");
    EXPECT_EQ(Dialogs.Boxes[0].Text,
              "The segment could not be saved.\nThe file the segment is cut from could not be "
              "read:\n" +
                  Source + "\nNo such file or directory");
    EXPECT_FALSE(Window->PanelState->Visible());
}

TEST_F(WindowTest, AFullDiskGivesAnErrorBoxAndLeavesTheSourceAlone) {
    const QString Source = Copy("play-3s.mp3");
    const QByteArray SourceBytes = FileBytes(Source);
    Open(Source);
    {
        TFileSizeLimit Limit(4096);
        Save(Temp.filePath("too-big.mp3"));
    }
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "The segment could not be saved.\nThe file could not be written:\n" +
                                         Temp.filePath("too-big.mp3") + "\nFile too large");
    EXPECT_FALSE(Window->PanelState->Visible());
    ExpectState(*Window, TWindowState::FileOpen);
    EXPECT_EQ(FileBytes(Source), SourceBytes);

    Dialogs.Boxes.clear();
    Save(Temp.filePath("after.mp3"));
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_TRUE(IsCutOf(FileBytes(Temp.filePath("after.mp3")), SourceBytes));
}

TEST_F(WindowTest, TheLoudnessControlsStartAtNoChangeAndSaveTheirSteps) {
    const QString Source = Copy("mpeg1-44k-stereo.mp3");
    Open(Source);
    EXPECT_EQ(Window->GainPanel->ComboVolume->Text(), "0 dB");
    EXPECT_EQ(Window->GainPanel->ComboFadeIn->ItemIndex(), 0);
    const QString Plain = Temp.filePath("plain.mp3");
    Save(Plain);
    EXPECT_TRUE(IsCutOf(FileBytes(Plain), FileBytes(Source))); // the plain save as before
    EXPECT_EQ(Window->Engine->GainReport.ChangedFrames, 0);

    // Two steps down and a fade in: the same length, changed side information.
    Window->GainPanel->ComboVolume->SetItemIndex(NoVolumeChangeIndex - 2);
    Window->GainPanel->ComboFadeIn->SetItemIndex(1);
    const QString Softer = Temp.filePath("softer.mp3");
    Save(Softer);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(FileBytes(Softer).size(), FileBytes(Plain).size());
    EXPECT_NE(FileBytes(Softer), FileBytes(Plain));
    EXPECT_GT(Window->Engine->GainReport.ChangedFrames, 30);
    // Only the side information of the changed frames differs.
    EXPECT_EQ(ChangedSideInfoFrames(FileBytes(Plain), FileBytes(Softer)),
              Window->Engine->GainReport.ChangedFrames);

    // Back to no change: byte for byte the plain save again.
    Window->GainPanel->ComboVolume->SetItemIndex(NoVolumeChangeIndex);
    Window->GainPanel->ComboFadeIn->SetItemIndex(0);
    const QString Again = Temp.filePath("again.mp3");
    Save(Again);
    EXPECT_EQ(FileBytes(Again), FileBytes(Plain));
}

// The source's ID3v2 tag: its fields shown when the file has no ID3v1 tag; the boxes the
// user changes set its fields too, the others keep its text whole; "Keep the ID3v2 tag"
// cleared drops it.
TEST_F(WindowTest, ChangedBoxesSetTheKeptID3v2TagAndTheOthersKeepIt) {
    const QString Source = Copy("tagged-v24.mp3");
    Open(Source);
    ASSERT_FALSE(Window->RzCheckBox1->Checked()); // no ID3v1 tag
    EXPECT_TRUE(Window->CheckBoxKeepID3v2->Enabled());
    EXPECT_TRUE(Window->CheckBoxKeepID3v2->Checked());
    EXPECT_TRUE(Window->RzEdit1->Text().startsWith(QString::fromUtf8("Привет, мир")));
    EXPECT_EQ(Window->RzEdit2->Text(), "Clipvane Tests");
    EXPECT_EQ(Window->RzEdit5->Text(), "3"); // of "3/9"
    EXPECT_EQ(Window->RzEdit6->Text(), "2026");
    EXPECT_EQ(Window->RzComboBox1->ItemIndex(), 13); // Pop

    Window->RzCheckBox1->click();
    Window->RzEdit2->SetText(QString::fromUtf8("Новый исполнитель"));
    Window->RzEdit5->SetText("");
    const QString Output = Temp.filePath("kept.mp3");
    Save(Output);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    TagLib::MPEG::File Saved(QFile::encodeName(Output).constData(), false);
    ASSERT_TRUE(Saved.hasID3v2Tag());
    const TagLib::ID3v2::Tag& Tag = *Saved.ID3v2Tag();
    // Left alone: whole, longer than the title box and the ID3v1 field.
    EXPECT_EQ(Tag.title().to8Bit(true), "Привет, мир: a title much longer than the thirty bytes of ID3v1");
    EXPECT_EQ(Tag.artist().to8Bit(true), "Новый исполнитель");
    EXPECT_TRUE(Tag.frameList("TRCK").isEmpty());
    EXPECT_EQ(Tag.album().to8Bit(true), "Fixtures");
    EXPECT_FALSE(Tag.frameList("APIC").isEmpty());
    ASSERT_TRUE(Saved.hasID3v1Tag());

    // Cleared: no ID3v2 tag at all.
    Window->CheckBoxKeepID3v2->click();
    const QString Bare = Temp.filePath("bare.mp3");
    Save(Bare);
    EXPECT_NE(FileBytes(Bare).left(3), "ID3");
}

TEST_F(WindowTest, ADamagedID3v2TagIsLeftOutAndTold) {
    Open(Copy("tagged-damaged.mp3"));
    EXPECT_FALSE(Window->CheckBoxKeepID3v2->Enabled());
    const QString Output = Temp.filePath("out.mp3");
    Save(Output);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Information);
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains("damaged")) << Dialogs.Boxes[0].Text.toStdString();
    EXPECT_TRUE(QFile::exists(Output));
    EXPECT_NE(FileBytes(Output).left(3), "ID3");
}
