#pragma once
// The loudness controls of the Waveform page, in a row below the picture: fade in and
// fade out lengths, a volume step and a loudness to normalise to, each a drop-down list
// under its caption, and a line below them that tells the measured loudness, a
// measurement under way, or why the controls are off. The captions come from the
// language files (LabelFadeIn, LabelFadeOut, LabelVolume, LabelNormalise); the lists'
// items, the line's text and every decision are the controller's.

#include <QWidget>

class TComboBox;
class TLabel;

class TGainPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int PanelWidth = 518;
    static constexpr int PanelHeight = 54;
    // Each list and its caption: a column this wide.
    static constexpr int ColumnWidth = 128;

    explicit TGainPanel(QWidget* Parent = nullptr);

    TLabel* LabelFadeIn;
    TComboBox* ComboFadeIn;
    TLabel* LabelFadeOut;
    TComboBox* ComboFadeOut;
    TLabel* LabelVolume;
    TComboBox* ComboVolume;
    TLabel* LabelNormalise;
    TComboBox* ComboNormalise;
    TLabel* LabelGainState;

    // The four lists together, enabled or not.
    void SetListsEnabled(bool Enabled);
    // The line below the lists; its hint holds the whole text should it not fit.
    void SetState(const QString& Text);

signals:
    // The user chose an item in one of the lists.
    void Changed();
};
