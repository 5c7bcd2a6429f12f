#pragma once
// The About box: the program's name, edition and version, links to the home page and for
// writing an e-mail, and the notice line, in the main window's skin. A new box is made for
// every showing, in the current interface language, and freed when it closes.

#include "Form.h"

#include <QPointer>

class QPoint;
class TBmpButton;
class TFormShadow;
class TImage;
class TLabel;
class TPushButton;
class TSeparator;
class TURLLabel;

class TFrmAbout : public TForm {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* Owner = nullptr);
    ~TFrmAbout() override;

    // Places the box in the middle of Window (the main window); in the middle of the
    // screen without one.
    void CenterOver(const QWidget* Window);

    // The designed controls, in the order they are created (later ones lie above).
    TImage* FS = nullptr;
    TLabel* RzLabel1 = nullptr;
    TLabel* RzLabel2 = nullptr;
    TURLLabel* RzURLLabel1 = nullptr;
    TURLLabel* RzURLLabel2 = nullptr;
    TSeparator* RzSeparator1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label10 = nullptr;
    TPushButton* BtnOk = nullptr;
    TBmpButton* BtnSysClose = nullptr;

    // The drop shadow, while the box is open.
    QPointer<TFormShadow> Shadow;

protected:
    void FormCreate() override;
    void FormClose() override;
    void WMShowWindow(bool Show) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void CreateControls();
    void BtnOkClick();
    void BtnSysCloseClick();
    void Label10MouseDown(QObject* Sender, Qt::MouseButton Button, QPoint Position);
};

// Shows a new About box modally, centred over the active window, in the current language,
// and frees it when it has closed.
void ShowAboutBox();

// The home page and the e-mail address the box links to. The program has neither yet: a
// link without an address is not shown (a language file may give one, with its caption).
inline constexpr const char* HomePageAddress = "";
inline constexpr const char* MailAddress = "";

// Shows each link of Box that has an address and hides the others.
void ShowLinksWithAddresses(TFrmAbout& Box);
