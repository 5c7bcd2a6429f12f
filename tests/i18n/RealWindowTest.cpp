// The language code on the real main window and About box, and the shipped language
// files checked against them.
#include "Application.h"
#include "Components.h"
#include "Fonts.h"
#include "GainPanel.h"
#include "IniFile.h"
#include "Language.h"
#include "MediaPlayer.h"
#include "TestWindow.h"
#include "UnitAbout.h"
#include "UnitMP3Editor.h"
#include "WaveformView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Listed in index order. The system-language test maps Spanish to 1, German to 2, Italian to 3 and
// French to 4, and the German menu item gives index 2.
const QStringList LanguageFiles{"English.isl", "Spanish.isl", "German.isl", "Italian.isl", "French.isl"};

QString ShippedFile(const QString& Name) {
    // The folder macro is a string literal joined to "/" by the compiler, so this path reaches the
    // shipped files rather than the test's copies.
    return QStringLiteral(CLIPVANE_LANGUAGES_DIR "/") + Name;
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window takes a factory for its player; this one builds it on a GStreamer pipeline
        // ending in fakesink, so nothing is played aloud.
        Window = std::make_unique<TFrmMP3Editor>(
            [] { return std::make_unique<TKeshMP3>(CreateGstMediaPlayer("fakesink sync=true")); });
        // The shipped files, in an application folder of the test's own.
        AppPath = Dir.path() + "/";
        // SetLanguage looks for files in the Languages folder under AppPath, so the shipped files
        // are copied there; a failed copy is not checked here.
        QDir().mkpath(Dir.filePath("Languages"));
        for (const QString& Name : LanguageFiles)
            QFile::copy(ShippedFile(Name), Dir.filePath("Languages/" + Name));
    }
    void TearDown() override {
        // The window is destroyed, then the globals are restored: no application folder, and
        // LangIndex at 7, the value ReadSettings gives when nothing usable is stored.
        Window.reset();
        AppPath.clear();
        LangIndex = 7;
    }

    // Dir is declared before Window, so the window is destroyed before the folder even if TearDown
    // were skipped.
    QTemporaryDir Dir;
    std::unique_ptr<TFrmMP3Editor> Window;
};

TEST_F(RealWindowTest, LanguageFileEdgeCases) {
    // The lines below, in order, cover several cases. A bare Caption sets the window title, while
    // the window's own name is skipped. Spaces around the dot and the value are trimmed. Font.Size
    // and Enabled are skipped. '|' and '=' are kept in dialog texts. Label28.Left=abc ends the
    // section, so the Label23 line after it never applies.
    const QString Path = WriteFile(Dir, "Edge.isl",
                                   "[FrmMP3Editor]\n"
                                   "Caption=bare\n"
                                   "FrmMP3Editor.Caption=own name\n"
                                   "label27 . caption =  Where  \n"
                                   "Label27.Font.Size=30\n"
                                   "BtnSaveMp3.Enabled=True\n"
                                   "OpenDialog1.Filter=MP3(*.mp3)|*.mp3\n"
                                   "SaveDialog1.Title=a=b\n"
                                   "Label28.Left=abc\n"
                                   "Label23.Caption=not applied\n");
    // Taken before the load, to show that the skipped lines left the font, Left and the Label23
    // caption unchanged.
    const QFont FontBefore = Window->Label27->font();
    const QString SizeCaption = Window->Label23->Caption();
    const int LabelLeft = Window->Label28->Left();
    ApplyLanguageFile(Window.get(), Path);
    EXPECT_EQ(Window->Caption(), "bare");
    EXPECT_EQ(Window->Label27->Caption(), "Where");
    EXPECT_EQ(Window->Label27->font(), FontBefore);
    // Enabled=True is not applied, so the button keeps the disabled state it was created with.
    EXPECT_FALSE(Window->BtnSaveMp3->Enabled());
    // The dialogs are read through the generic property interface, as the loader finds them by
    // object name like any other component.
    EXPECT_EQ(Window->OpenDialog1->property("Filter").toString(), "MP3(*.mp3)|*.mp3");
    EXPECT_EQ(Window->SaveDialog1->property("Title").toString(), "a=b");
    EXPECT_EQ(Window->Label28->Left(), LabelLeft);
    EXPECT_EQ(Window->Label23->Caption(), SizeCaption);

    // A leading dot with no component name targets the window on the real window too.
    ApplyLanguageFile(Window.get(), WriteFile(Dir, "Dot.isl", "[FrmMP3Editor]\n.Caption=dot\n"));
    EXPECT_EQ(Window->Caption(), "dot");
}

TEST_F(RealWindowTest, SetLanguageKeepsTimesAndFollowsTheMenu) {
    // The creation found no language files beside the test program, so its placeholders
    // are empty; put them back as a window without a file shows them.
    for (TLabel* Label : {Window->Label1, Window->Label2, Window->Label26})
        Label->SetCaption("Unknow");
    // The placeholder hint, and two times that must survive a language change unchanged.
    Window->ImageStart->SetHint("Unknow");
    Window->Label1->SetCaption("00:00:12.500");
    Window->ImageEnd->SetHint("00:03:00.000");
    // Index 0 loads English, turning each "Unknow" placeholder into "Unknown".
    SetLanguage(Window.get(), Window->Messages, 0);
    EXPECT_EQ(Window->Label2->Caption(), "Unknown");

    Window->PM_German->trigger(); // the real menu item and its bound handler
    // The handler stores the item's index and moves the radio check from English to German.
    EXPECT_EQ(LangIndex, 2);
    EXPECT_TRUE(Window->PM_German->Checked());
    EXPECT_FALSE(Window->PM_English->Checked());
    EXPECT_EQ(Window->Messages.Ms_Unknow, "Unbekannt");
    EXPECT_EQ(Window->Label2->Caption(), "Unbekannt");
    EXPECT_EQ(Window->Label26->Caption(), "Unbekannt");
    EXPECT_EQ(Window->ImageStart->Hint(), "Unbekannt");
    EXPECT_EQ(Window->Label1->Caption(), "00:00:12.500");
    EXPECT_EQ(Window->ImageEnd->Hint(), "00:03:00.000");
    EXPECT_EQ(Window->Label28->Caption(), ">> Sprache");
    // Label11 keeps the text built from the version macro, because ExpectSectionFits allows no
    // shipped line for Label11.
    EXPECT_EQ(Window->Label11->Caption(), "Clipvane version " CLIPVANE_VERSION);
    // The genre list keeps its 148 entries starting with Blues, because ExpectSectionFits allows
    // no shipped line for RzComboBox1.
    EXPECT_EQ(Window->RzComboBox1->Items().size(), 148);
    EXPECT_EQ(Window->RzComboBox1->Items().front(), "Blues");
}

TEST_F(RealWindowTest, LanguageMenuOpensBelowItsLabel) {
    // The window is shown so that mapToGlobal and isVisible give real screen results.
    Window->show();
    Window->Label28Click();
    EXPECT_TRUE(Window->PopupMenuView->isVisible());
    // The menu's top-left corner is the label's bottom-left corner in screen coordinates.
    EXPECT_EQ(Window->PopupMenuView->pos(),
              Window->Label28->mapToGlobal(QPoint(0, Window->Label28->height())));
    // Closed here so that no open popup is left behind when TearDown destroys the window.
    Window->PopupMenuView->close();
}

// Every target of a window section names the window or a component it owns, and a
// property of a kind the loader sets; no line sets the genre list.
void ExpectSectionFits(const QString& File, const QString& Section, QObject* Window) {
    // Each pair is a target such as "Label27.Caption" and its value, read with the same file class
    // the loader uses.
    const auto Lines = TIniFile::Load(File).ReadSectionValues(Section);
    // An empty or missing section fails and names the section.
    EXPECT_FALSE(Lines.isEmpty()) << Section.toStdString();
    for (const auto& [Target, Value] : Lines) {
        SCOPED_TRACE((Section + ": " + Target).toStdString());
        const QStringList Parts = Target.split(u'.');
        // More than one dot would be a nested property, which the loader skips. ASSERT ends only
        // this helper, not the calling test.
        ASSERT_LE(Parts.size(), 2);
        // This is the loader's rule: no dot, or an empty name before the dot, targets the window
        // itself.
        QObject* Object = Parts.size() == 1 || Parts[0].trimmed().isEmpty()
                              ? Window
                              : FindComponent(Window, Parts[0].trimmed());
        ASSERT_NE(Object, nullptr);
        // Only text and integer properties pass; an unknown property, or one of another kind,
        // fails here.
        const TPropKind Kind = FindPublishedProperty(Object, Parts.back().trimmed());
        EXPECT_TRUE(Kind == TPropKind::Text || Kind == TPropKind::Integer);
        // The genre list and Label11 are filled by the program, and a file line would override
        // them, as SetLanguageTest shows for Label11.
        EXPECT_NE(Parts[0].trimmed().compare("RzComboBox1", Qt::CaseInsensitive), 0);
        EXPECT_NE(Parts[0].trimmed().compare("Label11", Qt::CaseInsensitive), 0);
        // An empty value would blank the text it targets.
        EXPECT_FALSE(Value.isEmpty());
    }
}

TEST_F(RealWindowTest, ShippedFilesFitTheWindows) {
    // One About box is checked against the FrmAbout section of every file.
    TFrmAbout About;
    for (const QString& Name : LanguageFiles) {
        SCOPED_TRACE(Name.toStdString());
        const QString Path = ShippedFile(Name);
        TMessages Messages;
        LoadMessages(Path, Messages);
        // Every message text listed must be present, since a missing key leaves it empty after
        // LoadMessages.
        for (const QString* Text : {&Messages.Ms_Opening,        &Messages.Ms_Waiting,
                                    &Messages.Ms_Error,          &Messages.Ms_Unknow,
                                    &Messages.Ms_Mono,           &Messages.Ms_Stereo,
                                    &Messages.Ms_Info,           &Messages.Ms_NotMP3,
                                    &Messages.Ms_NotSaveName,    &Messages.Ms_NotSave,
                                    &Messages.Ms_NothingToSave,  &Messages.Ms_FormatChange,
                                    &Messages.Ms_NoAudio,        &Messages.Ms_SaveSourceUnread,
                                    &Messages.Ms_SaveNotCreated, &Messages.Ms_SaveNotWritten,
                                    &Messages.Ms_Measuring,      &Messages.Ms_Loudness,
                                    &Messages.Ms_HeldByPeak,     &Messages.Ms_NoLoudness,
                                    &Messages.Ms_GainLayer,      &Messages.Ms_GainFreeFormat,
                                    &Messages.Ms_NotMeasured})
            EXPECT_FALSE(Text->isEmpty());
        // These texts are filled with QString::arg. Without %1, the number would be dropped from
        // the text. Ms_Loudness needs up to %3, because it takes three values.
        for (const QString* Text : {&Messages.Ms_Measuring, &Messages.Ms_GainLayer, &Messages.Ms_NotMeasured})
            EXPECT_TRUE(Text->contains("%1")) << Text->toStdString();
        EXPECT_TRUE(Messages.Ms_Loudness.contains("%3")) << Messages.Ms_Loudness.toStdString();
        // The output file name goes on a line of its own.
        EXPECT_TRUE(Messages.Ms_NotSaveName.endsWith("\r\n"));
        ExpectSectionFits(Path, "FrmMP3Editor", Window.get());
        ExpectSectionFits(Path, "FrmAbout", &About);
    }
}

TEST_F(RealWindowTest, EveryLanguageChangesTheTextsItNames) {
    // Indexes 0 to 4 are the five shipped files; after each switch, every target in the window
    // section must read back as its value.
    for (uint8_t Index = 0; Index <= 4; ++Index) {
        SCOPED_TRACE(int(Index));
        SetLanguage(Window.get(), Window->Messages, Index);
        // LanguageFileName gives the file of the current LangIndex, relative to AppPath.
        const TIniFile Ini = TIniFile::Load(AppPath + LanguageFileName());
        for (const auto& [Target, Value] : Ini.ReadSectionValues("FrmMP3Editor")) {
            const QStringList Parts = Target.split(u'.');
            QObject* Object = FindComponent(Window.get(), Parts[0]);
            ASSERT_NE(Object, nullptr);
            // Values are compared as strings, so an integer property set from "12" reads back as
            // "12".
            EXPECT_EQ(Object->property(Parts[1].toLatin1()).toString(), Value) << Target.toStdString();
        }
    }
}

// The loudness controls below the picture, in every language: on the page, the captions
// within their columns, and the line below them whole for the texts that go there.
TEST_F(RealWindowTest, LoudnessControlsFitTheWaveformPageInEveryLanguage) {
    // With the design fonts loaded, the widths measured below are the ones the layout was planned
    // for.
    LoadDesignFonts();
    TGainPanel* Panel = Window->GainPanel;
    // The panel must sit on the waveform page, fully inside it, and below the waveform view.
    ASSERT_EQ(Panel->parentWidget(), Window->TabSheet3);
    const QRect Page = Window->TabSheet3->rect();
    EXPECT_TRUE(Page.contains(Panel->geometry())) << Panel->geometry().bottom() << " " << Page.bottom();
    EXPECT_LE(Window->WaveformView1->geometry().bottom(), Panel->geometry().top());
    for (uint8_t Index = 0; Index <= 4; ++Index) {
        SCOPED_TRACE(int(Index));
        SetLanguage(Window.get(), Window->Messages, Index);
        const TLabel* Captions[] = {Panel->LabelFadeIn, Panel->LabelFadeOut, Panel->LabelVolume,
                                    Panel->LabelNormalise};
        // Caption n must stay between n*ColumnWidth and (n+1)*ColumnWidth. For example, the volume
        // caption at index 2 lies in the third column, and its text must fit its own width.
        for (size_t Column = 0; Column < std::size(Captions); ++Column) {
            const TLabel* Caption = Captions[Column];
            SCOPED_TRACE(Caption->Caption().toStdString());
            EXPECT_NE(Caption->Caption(), QString());
            EXPECT_LE(Caption->fontMetrics().horizontalAdvance(Caption->DisplayText()), Caption->width());
            EXPECT_GE(Caption->x(), static_cast<int>(Column) * TGainPanel::ColumnWidth);
            EXPECT_LE(Caption->geometry().right(), static_cast<int>(Column + 1) * TGainPanel::ColumnWidth);
        }
        const QFontMetrics Metrics = Panel->LabelGainState->fontMetrics();
        const TMessages& Texts = Window->Messages;
        // The state texts are filled with sample values of typical length (100, three readings,
        // layer 2), and the loudness line is joined with the peak note as it is shown. Each line
        // must fit the panel width.
        for (const QString& Line :
             {Texts.Ms_Measuring.arg(100),
              Texts.Ms_Loudness.arg("-23.4", "-10.2", "+12.0 dB") + " " + Texts.Ms_HeldByPeak,
              Texts.Ms_GainLayer.arg(2), Texts.Ms_GainFreeFormat, Texts.Ms_NoLoudness})
            EXPECT_LE(Metrics.horizontalAdvance(Line), TGainPanel::PanelWidth) << Line.toStdString();
    }
}

// The input controls and buttons that a label with text runs into, as "label/control".
std::set<std::string> LabelsOverlappingControls(QWidget* Window) {
    // Collects, as "label/control", every button, line edit or combo box whose rectangle meets a
    // label that has text. Empty labels are skipped.
    std::set<std::string> Overlaps;
    for (TLabel* Label : Window->findChildren<TLabel*>()) {
        if (Label->Caption().isEmpty()) continue;
        // Only direct children of the label's own parent are compared, since their geometry shares
        // one coordinate system.
        for (QWidget* Other : Label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool Control = qobject_cast<QAbstractButton*>(Other) != nullptr ||
                                 qobject_cast<QLineEdit*>(Other) != nullptr ||
                                 qobject_cast<QComboBox*>(Other) != nullptr;
            if (Control && Label->geometry().intersects(Other->geometry()))
                Overlaps.insert((Label->objectName() + "/" + Other->objectName()).toStdString());
        }
    }
    return Overlaps;
}

TEST_F(RealWindowTest, TranslatedLabelsStayClearOfTheControls) {
    LoadDesignFonts(); // the metrics the texts were fitted to, where the fonts are installed
    // The overlaps found in English count as designed; each other language may add no new one.
    SetLanguage(Window.get(), Window->Messages, 0);
    const std::set<std::string> Designed = LabelsOverlappingControls(Window.get());
    for (uint8_t Index = 1; Index <= 4; ++Index) {
        SCOPED_TRACE(int(Index));
        SetLanguage(Window.get(), Window->Messages, Index);
        for (const std::string& Overlap : LabelsOverlappingControls(Window.get()))
            EXPECT_TRUE(Designed.count(Overlap)) << Overlap;
    }
}

} // namespace
