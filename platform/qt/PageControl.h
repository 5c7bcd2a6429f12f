#pragma once
// A page control with its tabs on the left edge (vertical captions, the first page's tab
// lowest) and its pages.

#include "ControlProps.h"

#include <QList>
#include <QWidget>

class TPageControl;

class TTabSheet : public QWidget, public TControlProps<TTabSheet> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)

public:
    // Adds the sheet as the last page of PageControl.
    explicit TTabSheet(TPageControl* PageControl);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    TPageControl* PageControl() const { return FPageControl; }
    int PageIndex() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl;
    QString FCaption;
    bool FTabVisible = true;
};

class TPageControl : public QWidget, public TControlProps<TPageControl> {
    Q_OBJECT
    CLIPVANE_CONTROL_PROPERTIES
    Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)

public:
    // The strip along the left edge that holds the tabs.
    static constexpr int TabStripWidth = 23;

    explicit TPageControl(QWidget* Parent = nullptr);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Page(int Index) const;
    TTabSheet* ActivePage() const { return FActive; }
    void SetActivePage(TTabSheet* Page);
    // The active page's index, -1 when none.
    int TabIndex() const;
    void SetTabIndex(int Index);

    // The rectangle that a page fills, in the control's coordinates.
    QRect PageRect() const;
    // The tab of a page, in the control's coordinates (empty when its tab is hidden).
    QRect TabRect(int Index) const;

    QSize sizeHint() const override;

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void LayoutPages();
    int TabAt(const QPoint& Point) const;
    int TabLength(int Index) const;
    QString TabText(int Index) const;
    void PaintTab(class QPainter& Painter, int Index) const;
    QList<TTabSheet*> FPages;
    TTabSheet* FActive = nullptr;
    int FHotTab = -1;
};
