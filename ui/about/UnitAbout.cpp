#include "UnitAbout.h"

#include "AboutControls.h"
#include "Application.h"
#include "BorderlessWindow.h"
#include "Buttons.h"
#include "Colors.h"
#include "Fonts.h"
#include "Image.h"
#include "Label.h"
#include "Language.h"
#include "Picture.h"
#include "ufrmShadowFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <memory>

namespace {

constexpr int ClientWidth = 418;
constexpr int ClientHeight = 283;
// The links and the notice line are centred on this column with their designed texts.
constexpr int MiddleColumn = 209;
// The frame line's colour, which the shadow takes (#4A79A1).
constexpr std::uint32_t ShadowColour = 10582346;

QPixmap SkinPicture(const char* Name) {
    return LoadPicture(AppPath + QStringLiteral("images/") + QLatin1String(Name));
}

// The system's button-shadow colour, under the white title texts.
QColor ButtonShadowColor() {
    return QColor(0xA0, 0xA0, 0xA0);
}

QFont LinkFont() {
    QFont Font = DesignFont(11, false, QStringLiteral("MS Sans Serif"));
    Font.setUnderline(true);
    return Font;
}

// A label sized to its text whose left edge puts the designed text in the middle column;
// a text set later (a language file) grows it to the right.
void CentreOnMiddleColumn(TLabel* Label) {
    Label->SetLeft(MiddleColumn - Label->Width() / 2);
}

// The main window the box is centred over: the active window, else the visible main window.
QWidget* MainWindowNow() {
    if (QWidget* Active = QApplication::activeWindow()) return Active;
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (Window->objectName() == QLatin1String("FrmMP3Editor") && Window->isVisible()) return Window;
    }
    return nullptr;
}

} // namespace

// A dialog: tied to the main window when shown (ShowAboutBox), the desktop keeps it above
// that window and out of its task list.
TFrmAbout::TFrmAbout(QWidget* Owner) : TForm(Owner, Qt::Dialog) {
    setObjectName(QStringLiteral("FrmAbout"));
    SetCaption(QStringLiteral("About Clipvane"));
    SetClientSize(ClientWidth, ClientHeight);
    setFont(DesignFont(11));
    QPalette Colours = palette();
    Colours.setColor(QPalette::Window, ButtonFaceColor());
    Colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(Colours);
    setAutoFillBackground(true);
    CreateControls();
    FormCreate();
}

TFrmAbout::~TFrmAbout() {
    // A box freed without being closed still takes its shadow with it.
    delete Shadow.data();
}

void TFrmAbout::CreateControls() {
    FS = new TImage(this);
    FS->setObjectName(QStringLiteral("FS"));
    FS->SetBounds(0, 0, ClientWidth, ClientHeight);
    FS->SetPicture(SkinPicture("about_skin.png"));

    RzLabel1 = new TLabel(this);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    RzLabel1->SetBounds(16, 32, 385, 45);
    RzLabel1->setFont(DesignFont(32, true));
    RzLabel1->SetFontColor(Qt::white);
    RzLabel1->SetAlignment(TAlignment::Center);
    RzLabel1->SetTextShadow(ButtonShadowColor(), 2);
    RzLabel1->SetCaption(QStringLiteral("Clipvane"));

    RzLabel2 = new TLabel(this);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->SetBounds(16, 74, 385, 23);
    RzLabel2->setFont(DesignFont(11, true));
    RzLabel2->SetFontColor(Qt::white);
    RzLabel2->SetAlignment(TAlignment::Center);
    RzLabel2->SetTextShadow(ButtonShadowColor(), 2);
    RzLabel2->SetCaption(QStringLiteral("Version " CLIPVANE_VERSION));

    const auto MakeLink = [this](const char* Name, int Top, const QString& Caption, const QString& Target) {
        auto* Link = new TURLLabel(this);
        Link->setObjectName(QLatin1String(Name));
        Link->SetBounds(0, Top, 0, 13);
        Link->setFont(LinkFont());
        Link->SetLinkColor(HighlightColor());
        Link->SetHotColor(HighlightColor());
        Link->SetAutoSize(true);
        Link->SetCaption(Caption);
        Link->SetLink(Target);
        CentreOnMiddleColumn(Link);
        return Link;
    };
    const QString Home = QLatin1String(HomePageAddress);
    const QString Mail = QLatin1String(MailAddress);
    RzURLLabel1 = MakeLink("RzURLLabel1", 128, QStringLiteral("Homepage: ") + Home, Home);
    RzURLLabel2 = MakeLink("RzURLLabel2", 152, QStringLiteral("Email: ") + Mail,
                           Mail.isEmpty() ? QString() : QStringLiteral("mailto:") + Mail);
    ShowLinksWithAddresses(*this);

    RzSeparator1 = new TSeparator(this);
    RzSeparator1->setObjectName(QStringLiteral("RzSeparator1"));
    RzSeparator1->SetBounds(6, 228, 406, 1);

    Label1 = new TLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->SetBounds(0, 216, 0, 11);
    Label1->setFont(DesignFont(9));
    Label1->SetFontColor(Qt::black);
    Label1->SetAutoSize(true);
    Label1->SetCaption(QStringLiteral("Copyright \u00A9 2026 The Clipvane authors. All rights reserved."));
    CentreOnMiddleColumn(Label1);

    // The drag strip lies above the title texts, so a press on them moves the box, and
    // below the buttons, which keep their own clicks.
    Label10 = new TLabel(this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->SetBounds(0, 0, ClientWidth, 105);
    connect(Label10, &TLabel::MouseDown, this,
            [this](Qt::MouseButton Button, QPoint Position) { Label10MouseDown(Label10, Button, Position); });

    BtnOk = new TPushButton(this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->SetBounds(172, 244, 75, 23);
    BtnOk->SetCaption(QStringLiteral("&Ok"));
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });

    BtnSysClose = new TBmpButton(this);
    BtnSysClose->setObjectName(QStringLiteral("BtnSysClose"));
    BtnSysClose->SetBounds(366, 1, 40, 20);
    BtnSysClose->SetPictures(SkinPicture("about_close_up.png"), SkinPicture("about_close_hot.png"));
    BtnSysClose->SetHint(QStringLiteral("Close"));
    connect(BtnSysClose, &TBmpButton::Click, this, [this] { BtnSysCloseClick(); });

    setTabOrder(BtnOk, BtnSysClose);
    BtnOk->setFocus();
}

void TFrmAbout::FormCreate() {
    RzLabel1->SetCaption(QStringLiteral("Clipvane"));
    RzLabel2->SetCaption(QStringLiteral("Free version " CLIPVANE_VERSION));

    SetRoundRegion(this);
    Shadow = new TFormShadow(qApp);
    Shadow->SetForm(this);
    Shadow->SetColor(ShadowColour);
}

void TFrmAbout::FormClose() {
    // The shadow goes first, so nothing the box does while it hides reaches it.
    delete Shadow.data();
    Shadow = nullptr;
}

void TFrmAbout::WMShowWindow(bool Show) {
    if (Shadow) Shadow->SetActive(Show);
    TForm::WMShowWindow(Show);
}

void TFrmAbout::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // BtnOk is the default button: Enter presses it wherever the focus is in the box.
        if (BtnOk->isEnabled() && BtnOk->isVisible()) BtnOk->click();
        Event->accept();
        return;
    case Qt::Key_Escape:
        // As every dialog of the desktop: Escape closes the box, as its close button does.
        BtnSysCloseClick();
        Event->accept();
        return;
    default:
        TForm::keyPressEvent(Event);
    }
}

void TFrmAbout::CenterOver(const QWidget* Window) {
    if (Window == nullptr || Window == this) {
        CenterOnScreen();
        return;
    }
    const QRect Area = Window->geometry();
    move(Area.x() + (Area.width() - width()) / 2, Area.y() + (Area.height() - height()) / 2);
}

void TFrmAbout::BtnOkClick() {
    SetModalResult(TModalResult::Ok);
}

void TFrmAbout::BtnSysCloseClick() {
    Close();
}

void TFrmAbout::Label10MouseDown(QObject* Sender, Qt::MouseButton Button, QPoint Position) {
    auto* Strip = qobject_cast<QWidget*>(Sender);
    if (Strip == nullptr) return;
    const QMouseEvent Press(QEvent::MouseButtonPress, QPointF(Position),
                            QPointF(Strip->mapToGlobal(Position)), Button, Button, Qt::NoModifier);
    BeginSystemMove(Strip, &Press);
}

void ShowLinksWithAddresses(TFrmAbout& Box) {
    for (TURLLabel* Link : {Box.RzURLLabel1, Box.RzURLLabel2})
        Link->setVisible(!Link->Link().trimmed().isEmpty());
}

void ShowAboutBox() {
    QWidget* MainWindow = MainWindowNow();
    // Owned by no window: the box is freed here when it has closed.
    auto Box = std::make_unique<TFrmAbout>();
    if (LangIndex != 0 && LangIndex != 7) ApplyLanguageFile(Box.get(), AppPath + LanguageFileName());
    ShowLinksWithAddresses(*Box);
    Box->CenterOver(MainWindow);
    if (MainWindow != nullptr && MainWindow->windowHandle() != nullptr) {
        // The window manager keeps the box above the main window and out of the task list.
        Box->winId();
        Box->windowHandle()->setTransientParent(MainWindow->windowHandle());
    }
    Box->ShowModal();
}
