// The window base: the show/hide notice its shadow follows, the close hook, modal showing.
#include "Form.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Records each show/hide notice and still forwards it to the base, and counts how many times the
// close hook runs.
class TRecordingForm : public TForm {
public:
    QList<bool> Shown;
    int Closes = 0;

protected:
    void WMShowWindow(bool Show) override {
        Shown += Show;
        TForm::WMShowWindow(Show);
    }
    void FormClose() override { ++Closes; }
};

TEST(Form, ReportsShowHideAndMinimizeOncePerChange) {
    TRecordingForm Form;
    Form.SetClientSize(200, 100);
    // With no frame, the client size that was set is the window's whole size.
    EXPECT_TRUE(Form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Form.size(), QSize(200, 100));
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Form.showMinimized();
    QTest::qWait(20);
    Form.showNormal();
    QTest::qWait(20);
    Form.hide();
    // Minimizing counts as hidden and restoring counts as shown, so the four changes give exactly
    // four notices with no repeats.
    EXPECT_EQ(Form.Shown, (QList<bool>{true, false, true, false}));
}

TEST(Form, CloseRunsTheCloseHook) {
    TRecordingForm Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Form.Close();
    EXPECT_EQ(Form.Closes, 1);
    EXPECT_FALSE(Form.isVisible());
}

TEST(Form, ShowModalReturnsWithTheResult) {
    TRecordingForm Form;
    Form.SetClientSize(100, 50);
    // The timer belongs to the form and fires inside ShowModal's loop. Setting a result ends the
    // loop, hides the form and runs the close hook once.
    QTimer::singleShot(10, &Form, [&] { Form.SetModalResult(TModalResult::Ok); });
    EXPECT_EQ(Form.ShowModal(), TModalResult::Ok);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.Closes, 1);
    // Closed without a result: Cancel.
    QTimer::singleShot(10, &Form, [&] { Form.Close(); });
    EXPECT_EQ(Form.ShowModal(), TModalResult::Cancel);
    EXPECT_EQ(Form.windowModality(), Qt::NonModal);
}

} // namespace
