#pragma once
// The loudness controls of the Waveform page: fade in and fade out lengths, a volume
// step and a loudness to normalise to, each a drop-down list with its caption. The
// captions come from the language files (LabelFadeIn, LabelFadeOut, LabelVolume,
// LabelNormalise); the lists' items and every decision are the controller's.

#include <QWidget>

class TComboBox;
class TLabel;

class TGainPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int PanelWidth = 553;
    static constexpr int PanelHeight = 60;

    explicit TGainPanel(QWidget* Parent = nullptr);

    TLabel* LabelFadeIn;
    TComboBox* ComboFadeIn;
    TLabel* LabelFadeOut;
    TComboBox* ComboFadeOut;
    TLabel* LabelVolume;
    TComboBox* ComboVolume;
    TLabel* LabelNormalise;
    TComboBox* ComboNormalise;

signals:
    // The user chose an item in one of the lists.
    void Changed();
};
