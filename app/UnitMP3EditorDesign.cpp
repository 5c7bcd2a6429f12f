// The designed components of the main window: names, captions, hints, states, places
// and pictures, created in the designed order, and the binding of their events.

#include <QMouseEvent>

#include "Application.h"
#include "Colors.h"
#include "Fonts.h"
#include "GainPanel.h"
#include "Picture.h"
#include "UnitMP3Editor.h"
#include "WaveformView.h"

namespace {

// A picture shipped beside the program in "images/", in its @2x form on a scaled
// screen; a missing one gives an empty picture, which the controls simply do not draw.
QPixmap Picture(const QString& Name) {
    // The executable's folder is joined to "images/" with no separator added here, so the path
    // that AppPathOfExecutable returns is taken to end in one. Because of this, the pictures are
    // found beside the program whatever the working folder is.
    return LoadPicture(AppPathOfExecutable() + QStringLiteral("images/") + Name);
}

// Pure magenta: the pictures handed to SetTransparentColor with this colour (the two markers and
// the two file-state icons) leave their magenta pixels undrawn.
const QColor MagentaKey(0xFF, 0x00, 0xFF);

// Every designed control goes through here. It is built on Parent, given its designed name
// (Latin-1, as the names are plain ASCII literals) so it can be looked up by that name, and placed
// at Left, Top with the given size.
template <class T> T* Make(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height) {
    T* Control = new T(Parent);
    Control->setObjectName(QString::fromLatin1(Name));
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

// The alignment is set before the caption. Left-justified is the default; the captions of the fact
// and tag pages pass RightJustify so that they end flush against their value or box.
TLabel* MakeLabel(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height,
                  const QString& Caption, TAlignment Alignment = TAlignment::LeftJustify) {
    TLabel* Label = Make<TLabel>(Parent, Name, Left, Top, Width, Height);
    Label->SetAlignment(Alignment);
    Label->SetCaption(Caption);
    return Label;
}

// A value label on the page of file facts: opaque white, growing with its text.
TLabel* MakeValueLabel(QWidget* Parent, const char* Name, int Top) {
    // Every value label of the Standard page starts at left 116 with the same Top as its caption.
    // So, for example, "File size:" (63 + 41 = 104 wide) ends 12 pixels before its value. The
    // width of 3 only lasts until AutoSize fits the label to its text; each value label starts
    // empty.
    TLabel* Label = MakeLabel(Parent, Name, 116, Top, 3, 13, QString());
    Label->SetTransparent(false);
    Label->SetColor(Qt::white);
    Label->SetAutoSize(true);
    return Label;
}

// Every tag box is 21 high, takes at most MaxLength characters, and starts disabled.
TEdit* MakeEdit(QWidget* Parent, const char* Name, int Left, int Top, int Width, int MaxLength) {
    TEdit* Edit = Make<TEdit>(Parent, Name, Left, Top, Width, 21);
    Edit->SetMaxLength(MaxLength);
    Edit->SetEnabled(false);
    return Edit;
}

// The glyph comes through Picture, so a missing file gives a button with its caption and no glyph.
// Every glyph button starts disabled.
TGlyphButton* MakeGlyphButton(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height,
                              const QString& Caption, const QString& GlyphName) {
    TGlyphButton* Button = Make<TGlyphButton>(Parent, Name, Left, Top, Width, Height);
    Button->SetCaption(Caption);
    Button->SetGlyph(Picture(GlyphName));
    Button->SetEnabled(false);
    return Button;
}

// The Tag numbers the language in menu order, 0 to 4. All five items are radio items of the same
// group 0, and each one's click reaches PM_EnglishClick with the item itself as Sender (see
// BindEvents).
TMenuItem* MakeMenuItem(TPopupMenu* Menu, const char* Name, const QString& Caption, int Tag) {
    TMenuItem* Item = new TMenuItem(Menu);
    Item->setObjectName(QString::fromLatin1(Name));
    Item->SetCaption(Caption);
    Item->SetTag(Tag);
    Item->SetRadioItem(true);
    Item->SetGroupIndex(0);
    return Item;
}

} // namespace

// The order of creation is also the stacking order: Qt draws a later sibling above an earlier one.
// That is why the skin FS comes first and lies under every other control of the window.
void TFrmMP3Editor::CreateComponents() {
    setObjectName(QStringLiteral("FrmMP3Editor"));
    SetCaption(QStringLiteral("Clipvane"));
    setFont(DesignFont());
    // The client area is exactly the size given to the skin picture FS below, so the skin covers
    // it edge to edge.
    SetClientSize(592, 452);

    FS = Make<TImage>(this, "FS", 0, 0, 592, 452);
    FS->SetPicture(Picture(QStringLiteral("skin.png")));

    // An empty, captionless label over the top 105 pixels: the strip by which the window is
    // dragged. Its presses are caught by eventFilter, not by a connection. It is created after FS
    // and before the buttons in that band, so it lies above the skin and under those buttons.
    Label10 = MakeLabel(this, "Label10", 0, 0, 592, 105, QString());

    Label11 = MakeLabel(this, "Label11", 12, 8, 157, 13, QStringLiteral("Clipvane"));
    Label11->setFont(DesignFont(11, true));
    Label11->SetFontColor(Qt::white);

    Label1 = MakeLabel(this, "Label1", 87, 198, 38, 13, QStringLiteral("Unknow"), TAlignment::RightJustify);

    // The bottom line of the window, beside the file-state icons at left 10. It starts empty and
    // grows with its text until the elide width is reached.
    Label12 = MakeLabel(this, "Label12", 30, 431, 3, 13, QString());
    Label12->setFont(DesignFont());
    Label12->SetFontColor(Qt::white);
    Label12->SetAutoSize(true);
    Label12->SetShowAccelChar(false); // a path such as "Rock & Roll.mp3" shows as it stands
    Label12->SetElideWidth(550);      // up to the window's right border

    // Both markers share one picture. AutoSize is turned on only when the picture has loaded, so a
    // missing mark.png leaves each marker at its 9 by 9 bounds instead of shrinking it to nothing.
    const QPixmap Mark = Picture(QStringLiteral("mark.png"));
    ImageStart = Make<TImage>(this, "ImageStart", 136, 180, 9, 9);
    ImageEnd = Make<TImage>(this, "ImageEnd", 559, 180, 9, 9);
    for (TImage* Marker : {ImageStart, ImageEnd}) {
        Marker->SetTransparentColor(MagentaKey);
        Marker->SetPicture(Mark);
        Marker->SetAutoSize(!Mark.isNull());
        Marker->SetHint(QStringLiteral("Unknow"));
        Marker->setCursor(Qt::PointingHandCursor);
    }

    // The two file-state icons share one place (10, 430). At creation, only the "off" icon
    // (ImageFileState2) is visible, because ImageFileState1 is hidden.
    ImageFileState1 = Make<TImage>(this, "ImageFileState1", 10, 430, 16, 16);
    ImageFileState1->SetTransparentColor(MagentaKey);
    ImageFileState1->SetPicture(Picture(QStringLiteral("filestate_on.png")));
    ImageFileState1->SetVisible(false);
    ImageFileState2 = Make<TImage>(this, "ImageFileState2", 10, 430, 16, 16);
    ImageFileState2->SetTransparentColor(MagentaKey);
    ImageFileState2->SetPicture(Picture(QStringLiteral("filestate_off.png")));

    // The two mark labels, in red. Each is paired with its marker image in SetMark.
    Label2 = MakeLabel(this, "Label2", 131, 156, 38, 13, QStringLiteral("Unknow"));
    Label26 = MakeLabel(this, "Label26", 223, 156, 38, 13, QStringLiteral("Unknow"));
    for (TLabel* MarkLabel : {Label2, Label26}) {
        MarkLabel->setFont(DesignFont());
        MarkLabel->SetFontColor(QColor(0xFF, 0x00, 0x00));
    }

    Label27 =
        MakeLabel(this, "Label27", 88, 182, 37, 13, QStringLiteral("Position"), TAlignment::RightJustify);

    Label28 =
        MakeLabel(this, "Label28", 429, 8, 76, 13, QStringLiteral(">> Language"), TAlignment::RightJustify);
    Label28->setFont(DesignFont(11, true));
    Label28->SetFontColor(Qt::white);
    Label28->setCursor(Qt::PointingHandCursor);

    // The close and minimise buttons at the top right. They have an up picture and a hot picture,
    // with no picture for the disabled state.
    RzBmpButton1 = Make<TBmpButton>(this, "RzBmpButton1", 540, 1, 40, 20);
    RzBmpButton1->SetPictures(Picture(QStringLiteral("close_up.png")),
                              Picture(QStringLiteral("close_hot.png")));
    RzBmpButton1->SetHint(QStringLiteral("Close"));
    RzBmpButton2 = Make<TBmpButton>(this, "RzBmpButton2", 513, 1, 27, 20);
    RzBmpButton2->SetPictures(Picture(QStringLiteral("min_up.png")), Picture(QStringLiteral("min_hot.png")));
    RzBmpButton2->SetHint(QStringLiteral("Minimize"));

    BtnOpenMp3 = Make<TBmpButton>(this, "BtnOpenMp3", 187, 34, 64, 64);
    BtnOpenMp3->SetPictures(Picture(QStringLiteral("open_up.png")), Picture(QStringLiteral("open_hot.png")));
    // Of the buttons, only Save gets a third picture, the one for its disabled state, and it
    // starts disabled.
    BtnSaveMp3 = Make<TBmpButton>(this, "BtnSaveMp3", 267, 34, 64, 64);
    BtnSaveMp3->SetPictures(Picture(QStringLiteral("save_up.png")), Picture(QStringLiteral("save_hot.png")),
                            Picture(QStringLiteral("save_disabled.png")));
    BtnSaveMp3->SetEnabled(false);
    BtnAbout = Make<TBmpButton>(this, "BtnAbout", 515, 34, 64, 64);
    BtnAbout->SetPictures(Picture(QStringLiteral("about_up.png")), Picture(QStringLiteral("about_hot.png")));

    // The position bar starts at 0 of the range 0..100, disabled, and drawn with its thumb strip
    // picture.
    TrackBarPos = Make<TTrackBar>(this, "TrackBarPos", 128, 189, 449, 20);
    TrackBarPos->SetThumbStrip(Picture(QStringLiteral("thumb.png")));
    TrackBarPos->SetMin(0);
    TrackBarPos->SetMax(100);
    TrackBarPos->SetPosition(0);
    TrackBarPos->SetEnabled(false);

    RzPageControl1 = Make<TPageControl>(this, "RzPageControl1", 21, 225, 553, 184);

    // Pages are added in the order Standard, ID3Tags V1, Waveform, so the member names' numbers do
    // not follow the tab order.
    TabSheet2 = new TTabSheet(RzPageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet2->SetCaption(QStringLiteral("Standard"));
    Label23 = MakeLabel(TabSheet2, "Label23", 63, 16, 41, 13, QStringLiteral("File size:"),
                        TAlignment::RightJustify);
    Label24 = MakeValueLabel(TabSheet2, "Label24", 16);
    Label13 = MakeLabel(TabSheet2, "Label13", 57, 42, 47, 13, QStringLiteral("Encoding:"),
                        TAlignment::RightJustify);
    Label18 = MakeValueLabel(TabSheet2, "Label18", 42);
    Label14 =
        MakeLabel(TabSheet2, "Label14", 61, 70, 43, 13, QStringLiteral("Channel:"), TAlignment::RightJustify);
    Label19 = MakeValueLabel(TabSheet2, "Label19", 70);
    Label15 = MakeLabel(TabSheet2, "Label15", 43, 98, 61, 13, QStringLiteral("SampleRate:"),
                        TAlignment::RightJustify);
    Label20 = MakeValueLabel(TabSheet2, "Label20", 98);
    Label16 = MakeLabel(TabSheet2, "Label16", 68, 126, 36, 13, QStringLiteral("Bitrate:"),
                        TAlignment::RightJustify);
    Label21 = MakeValueLabel(TabSheet2, "Label21", 126);
    Label17 =
        MakeLabel(TabSheet2, "Label17", 67, 154, 37, 13, QStringLiteral("Length:"), TAlignment::RightJustify);
    Label22 = MakeValueLabel(TabSheet2, "Label22", 154);

    TabSheet1 = new TTabSheet(RzPageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet1->SetCaption(QStringLiteral("ID3Tags V1"));
    RzCheckBox1 = Make<TCheckBox>(TabSheet1, "RzCheckBox1", 104, 14, 105, 17);
    RzCheckBox1->SetCaption(QStringLiteral("Include"));
    RzCheckBox1->SetEnabled(false);
    CheckBoxKeepID3v2 = Make<TCheckBox>(TabSheet1, "CheckBoxKeepID3v2", 262, 14, 211, 17);
    CheckBoxKeepID3v2->SetCaption(QStringLiteral("Keep the ID3v2 tag"));
    CheckBoxKeepID3v2->SetChecked(true);
    CheckBoxKeepID3v2->SetEnabled(false);
    Label3 =
        MakeLabel(TabSheet1, "Label3", 72, 42, 24, 13, QStringLiteral("Title:"), TAlignment::RightJustify);
    // The limits of 30 for title, artist and comment, and 4 for the year, match the field sizes of
    // the ID3v1 tag that the page's caption names. The 3 of the track number holds up to 255, the
    // largest value ID3v1.1's one byte stores.
    RzEdit1 = MakeEdit(TabSheet1, "RzEdit1", 104, 38, 369, 30);
    Label4 =
        MakeLabel(TabSheet1, "Label4", 66, 70, 30, 13, QStringLiteral("Artist:"), TAlignment::RightJustify);
    RzEdit2 = MakeEdit(TabSheet1, "RzEdit2", 104, 66, 369, 30);
    Label5 =
        MakeLabel(TabSheet1, "Label5", 63, 98, 33, 13, QStringLiteral("Album:"), TAlignment::RightJustify);
    RzEdit3 = MakeEdit(TabSheet1, "RzEdit3", 104, 94, 369, 0);
    Label9 =
        MakeLabel(TabSheet1, "Label9", 63, 126, 33, 13, QStringLiteral("Genre:"), TAlignment::RightJustify);
    RzComboBox1 = Make<TComboBox>(TabSheet1, "RzComboBox1", 104, 122, 133, 21);
    RzComboBox1->SetEnabled(false);
    Label8 = MakeLabel(TabSheet1, "Label8", 262, 126, 67, 13, QStringLiteral("TrackNumber:"),
                       TAlignment::RightJustify);
    RzEdit5 = MakeEdit(TabSheet1, "RzEdit5", 336, 122, 49, 3);
    Label6 =
        MakeLabel(TabSheet1, "Label6", 399, 126, 26, 13, QStringLiteral("Year:"), TAlignment::RightJustify);
    RzEdit6 = MakeEdit(TabSheet1, "RzEdit6", 432, 122, 41, 4);
    Label7 =
        MakeLabel(TabSheet1, "Label7", 47, 154, 49, 13, QStringLiteral("Comment:"), TAlignment::RightJustify);
    RzEdit7 = MakeEdit(TabSheet1, "RzEdit7", 104, 150, 369, 30);
    TabSheet3 = new TTabSheet(RzPageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    TabSheet3->SetCaption(QStringLiteral("Waveform"));
    // The picture is 118 pixels high from top 4, so it ends at 122. The gain panel at 124 starts
    // two pixels below it.
    WaveformView1 = new TWaveformView(TabSheet3);
    WaveformView1->setObjectName(QStringLiteral("WaveformView1"));
    // The picture above, the loudness controls in a row below it.
    WaveformView1->setGeometry(4, 4, 518, 118);
    GainPanel = new TGainPanel(TabSheet3);
    GainPanel->move(4, 124);
    // The Standard page with the file facts is the one shown at start.
    RzPageControl1->SetActivePage(TabSheet2);

    const QString MarkGlyph = QStringLiteral("glyph_mark.png");
    const QString PlayGlyph = QStringLiteral("glyph_play.png");
    // A "&" in a caption marks the letter after it as the access letter (Alt+T, Alt+C, Alt+S
    // here). This is the same convention that Label12 turns off so that paths show a literal "&".
    BtnPlayStart = MakeGlyphButton(this, "BtnPlayStart", 313, 114, 89, 47, QStringLiteral("Play from S&tart"),
                                   PlayGlyph);
    BtnPlayEnd = MakeGlyphButton(this, "BtnPlayEnd", 406, 114, 89, 47, QStringLiteral("Play from &Current"),
                                 PlayGlyph);
    BtnStop = MakeGlyphButton(this, "BtnStop", 500, 114, 72, 39, QStringLiteral("&Stop"),
                              QStringLiteral("glyph_stop.png"));

    // The wait panel: a picture filling it and a white text over that picture. It is hidden until
    // it is needed.
    PanelState = Make<TPanel>(this, "PanelState", 201, 201, 190, 50);
    PanelState->SetColor(Qt::white);
    Image1 = Make<TImage>(PanelState, "Image1", 0, 0, 190, 50);
    Image1->SetPicture(Picture(QStringLiteral("wait.png")));
    Label25 = MakeLabel(PanelState, "Label25", 32, 19, 64, 13, QStringLiteral("Opening......"));
    Label25->setFont(DesignFont());
    Label25->SetFontColor(Qt::white);
    Label25->SetAutoSize(true);
    PanelState->SetVisible(false);

    BtnMarkStart =
        MakeGlyphButton(this, "BtnMarkStart", 129, 114, 88, 39, QStringLiteral("Mark Start"), MarkGlyph);
    BtnMarkEnd = MakeGlyphButton(this, "BtnMarkEnd", 221, 114, 88, 39, QStringLiteral("Mark End"), MarkGlyph);

    // The hints name the keyboard shortcuts (see CreateShortcuts).
    BtnOpenMp3->SetHint(QStringLiteral("Open an MP3 file (Ctrl+O)"));
    BtnSaveMp3->SetHint(QStringLiteral("Save the marked segment as a new MP3 file (Ctrl+S)"));
    BtnAbout->SetHint(QStringLiteral("About Clipvane (F1)"));
    BtnMarkStart->SetHint(QStringLiteral("Set the start mark at the position ([ or I)"));
    BtnMarkEnd->SetHint(QStringLiteral("Set the end mark at the position (] or O)"));
    BtnPlayStart->SetHint(QStringLiteral("Play from the start mark"));
    BtnPlayEnd->SetHint(QStringLiteral("Play from the position (Space)"));
    BtnStop->SetHint(QStringLiteral("Stop the preview (Space)"));
    TrackBarPos->SetHint(QStringLiteral(
        "Left, Right: one frame; Shift+Left, Shift+Right: one second; Home, End: to the start or end mark"));

    // Both dialogs use one filter string, a description and a pattern separated by "|", and select
    // its first entry.
    const QString Mp3Filter = QStringLiteral("MP3(*.mp3)|*.mp3");
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetTitle(QStringLiteral("Open MP3 file"));
    OpenDialog1->SetFilter(Mp3Filter);
    OpenDialog1->SetFilterIndex(1);
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->SetTitle(QStringLiteral("Save Mp3 file"));
    SaveDialog1->SetFilter(Mp3Filter);
    SaveDialog1->SetFilterIndex(1);
    SaveDialog1->SetDefaultExt(QStringLiteral("mp3"));

    TimerPos = new TTimer(this);
    TimerPos->setObjectName(QStringLiteral("TimerPos"));
    // The bar follows a preview smoothly: 25 updates a second.
    TimerPos->SetInterval(40);
    TimerPos->SetEnabled(false);

    PopupMenuView = new TPopupMenu(this);
    PopupMenuView->setObjectName(QStringLiteral("PopupMenuView"));
    PM_English = MakeMenuItem(PopupMenuView, "PM_English", QStringLiteral("English"), 0);
    PM_Spanish = MakeMenuItem(PopupMenuView, "PM_Spanish", QStringLiteral("Spanish"), 1);
    PM_German = MakeMenuItem(PopupMenuView, "PM_German", QStringLiteral("German"), 2);
    PM_Italian = MakeMenuItem(PopupMenuView, "PM_Italian", QStringLiteral("Italian"), 3);
    PM_French = MakeMenuItem(PopupMenuView, "PM_French", QStringLiteral("French"), 4);
    // English is the checked language at creation.
    PM_English->SetChecked(true);

    // The themed look of the standard controls comes with Qt's style; the component
    // stays so that every designed name can be found.
    (new QObject(this))->setObjectName(QStringLiteral("XPManifest1"));

    // One focus chain: the controls of a page follow the page control itself, as Tab
    // goes into the active page before it moves on. Hidden and disabled controls are
    // skipped by Qt.
    QWidget* const TabOrder[] = {RzBmpButton1,
                                 RzBmpButton2,
                                 BtnOpenMp3,
                                 BtnSaveMp3,
                                 BtnAbout,
                                 TrackBarPos,
                                 RzPageControl1,
                                 RzCheckBox1,
                                 CheckBoxKeepID3v2,
                                 RzEdit1,
                                 RzEdit2,
                                 RzEdit3,
                                 RzEdit5,
                                 RzEdit6,
                                 RzEdit7,
                                 RzComboBox1,
                                 GainPanel->ComboFadeIn,
                                 GainPanel->ComboFadeOut,
                                 GainPanel->ComboVolume,
                                 GainPanel->ComboNormalise,
                                 BtnPlayStart,
                                 BtnPlayEnd,
                                 BtnStop,
                                 PanelState,
                                 BtnMarkStart,
                                 BtnMarkEnd};
    // Each control is chained after the one before it: setTabOrder(A, B) puts B right after A. So
    // the 26 controls of the array give 25 calls and one unbroken chain. The gain panel's lists
    // must already exist here, which holds because GainPanel is created above.
    for (size_t Index = 1; Index < std::size(TabOrder); ++Index)
        setTabOrder(TabOrder[Index - 1], TabOrder[Index]);
}

namespace {

// Connects a control's event to a handler of the window. An error that leaves the
// handler goes to the application's default error handler, never into Qt's event loop.
template <class Sender, class Signal, class Handler>
void Bind(TFrmMP3Editor* Window, Sender* Source, Signal Event, Handler Action) {
    // Action is captured by value, so the connection keeps its own copy. The lambda takes no
    // arguments, so any arguments of Event are dropped. With Window as the context object, the
    // lambda runs on the window's thread, and the connection is removed when the window is
    // destroyed.
    QObject::connect(Source, Event, Window, [Action] { RunGuarded(Action); });
}

} // namespace

// Reads every control pointer, so CreateComponents must already have run.
void TFrmMP3Editor::BindEvents() {
    Bind(this, BtnOpenMp3, &TBmpButton::Click, [this] { BtnOpenMp3Click(); });
    Bind(this, RzCheckBox1, &TCheckBox::Click, [this] { RzCheckBox1Click(); });
    Bind(this, TrackBarPos, &TTrackBar::Change, [this] { TrackBarPosChange(); });
    Bind(this, BtnMarkStart, &TGlyphButton::Click, [this] { BtnMarkStartClick(); });
    Bind(this, BtnMarkEnd, &TGlyphButton::Click, [this] { BtnMarkEndClick(); });
    Bind(this, ImageStart, &TImage::Click, [this] { ImageStartClick(); });
    Bind(this, ImageEnd, &TImage::Click, [this] { ImageEndClick(); });
    Bind(this, BtnPlayStart, &TGlyphButton::Click, [this] { BtnPlayStartClick(); });
    Bind(this, BtnPlayEnd, &TGlyphButton::Click, [this] { BtnPlayEndClick(); });
    Bind(this, BtnStop, &TGlyphButton::Click, [this] { BtnStopClick(); });
    Bind(this, TimerPos, &TTimer::Timer, [this] { TimerPosTimer(); });
    Bind(this, BtnSaveMp3, &TBmpButton::Click, [this] { BtnSaveMp3Click(); });
    Bind(this, RzBmpButton1, &TBmpButton::Click, [this] { RzBmpButton1Click(); });
    Bind(this, RzBmpButton2, &TBmpButton::Click, [this] { RzBmpButton2Click(); });
    Bind(this, BtnAbout, &TBmpButton::Click, [this] { BtnAboutClick(); });
    Bind(this, Label28, &TLabel::Click, [this] { Label28Click(); });
    // Item is captured by value on each pass of the loop, so each of the five connections hands
    // its own item to the one shared handler.
    for (TMenuItem* Item : {PM_English, PM_Spanish, PM_German, PM_Italian, PM_French})
        Bind(this, Item, &TMenuItem::Click, [this, Item] { PM_EnglishClick(Item); });
    Bind(this, GainPanel, &TGainPanel::Changed, [this] { GainPanelChange(); });
    // The waveform's signals carry the sample (and which mark). Bind would drop those arguments,
    // so these two connections forward them into RunGuarded themselves.
    QObject::connect(WaveformView1, &TWaveformView::PositionClicked, this, [this](int64_t Sample) {
        RunGuarded([this, Sample] { WaveformView1PositionClicked(Sample); });
    });
    QObject::connect(WaveformView1, &TWaveformView::MarkDragged, this, [this](int Which, int64_t Sample) {
        RunGuarded([this, Which, Sample] { WaveformView1MarkDragged(Which, Sample); });
    });
    // The drag strip needs the press itself (its place on the screen), so it is watched
    // rather than connected.
    Label10->installEventFilter(this);
}

// Only a mouse press on Label10 is consumed here; returning true keeps the label from seeing it
// too. Every other event on Label10 goes on to TForm. The window's own events skip
// FileDragOverChild and reach its dragEnterEvent, dragMoveEvent and dropEvent, while a file drag
// over a watched child is taken over here.
bool TFrmMP3Editor::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Label10 && Event->type() == QEvent::MouseButtonPress) {
        // The cast is valid because Qt delivers every MouseButtonPress as a QMouseEvent, and the
        // type has just been checked.
        RunGuarded([this, Event] { Label10MouseDown(static_cast<QMouseEvent*>(Event)); });
        return true;
    }
    if (Watched != this && FileDragOverChild(Event)) return true;
    return TForm::eventFilter(Watched, Event);
}
