#pragma once
// The properties every visual control publishes, over the widget's own geometry,
// tooltip and state. A control class derives from its Qt widget and from
// TControlProps<itself>, and names CLIPVANE_CONTROL_PROPERTIES in its body beside its
// own Q_PROPERTY lines (moc expands the macro like any other).

#include <QString>
#include <QWidget>

#define CLIPVANE_CONTROL_PROPERTIES                                                                          \
    Q_PROPERTY(int Left READ Left WRITE SetLeft)                                                             \
    Q_PROPERTY(int Top READ Top WRITE SetTop)                                                                \
    Q_PROPERTY(int Width READ Width WRITE SetWidth)                                                          \
    Q_PROPERTY(int Height READ Height WRITE SetHeight)                                                       \
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)                                                         \
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)                                                                \
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)                                                   \
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

template <class Derived> class TControlProps {
public:
    int Left() const { return Self()->x(); }
    void SetLeft(int Value) { Self()->move(Value, Self()->y()); }
    int Top() const { return Self()->y(); }
    void SetTop(int Value) { Self()->move(Self()->x(), Value); }
    int Width() const { return Self()->width(); }
    void SetWidth(int Value) { Self()->resize(Value, Self()->height()); }
    int Height() const { return Self()->height(); }
    void SetHeight(int Value) { Self()->resize(Self()->width(), Value); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
        Self()->setGeometry(ALeft, ATop, AWidth, AHeight);
    }

    QString Hint() const { return Self()->toolTip(); }
    void SetHint(const QString& Value) { Self()->setToolTip(Value); }

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    // The control's own state, as designed: a control on a disabled or hidden parent
    // still reads as enabled and visible when it was not switched off itself.
    bool Enabled() const { return !Self()->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool Value) { Self()->setEnabled(Value); }
    bool Visible() const { return !Self()->isHidden(); }
    void SetVisible(bool Value) { Self()->setVisible(Value); }

private:
    const QWidget* Self() const { return static_cast<const Derived*>(this); }
    QWidget* Self() { return static_cast<Derived*>(this); }
    int FTag = 0;
};
