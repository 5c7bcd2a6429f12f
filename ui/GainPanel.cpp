/*
 * Lays out four captioned drop-down lists side by side, with a state line under them. Every list's
 * Change is forwarded to the panel's Changed signal, so an owner needs to listen to just one
 * signal. The constructor fills all control pointers before SetListsEnabled or SetState can use
 * them.
 */
#include "GainPanel.h"

#include "ComboBox.h"
#include "Label.h"

namespace {

// Creates a child control, gives it its object name and places it with SetBounds; T must provide
// SetBounds.
template <class T> T* Make(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height) {
    T* Control = new T(Parent);
    Control->setObjectName(QString::fromLatin1(Name));
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

constexpr int CaptionTop = 0;
// The lists start two pixels below the 13-high captions; at 21 high they end at 36, four pixels
// above the state line.
constexpr int ListTop = 15;
constexpr int ListWidth = 110;
constexpr int StateTop = 40;

} // namespace

TGainPanel::TGainPanel(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("GainPanel"));
    resize(PanelWidth, PanelHeight);
    // One column per list, its caption above it: the longest translations ("Dissolvenza
    // in entrata:") fit a column, where a caption beside its list would not.
    const auto Column = [this](const char* LabelName, const char* ListName, int Index, const char* Caption,
                               TLabel*& Label, TComboBox*& List) {
        // Column Index starts at Index * ColumnWidth; the caption is 4 narrower, leaving a gap
        // before the next column.
        const int Left = Index * ColumnWidth;
        Label = Make<TLabel>(this, LabelName, Left, CaptionTop, ColumnWidth - 4, 13);
        Label->SetCaption(QString::fromUtf8(Caption));
        List = Make<TComboBox>(this, ListName, Left, ListTop, ListWidth, 21);
        connect(List, &TComboBox::Change, this, &TGainPanel::Changed);
    };
    Column("LabelFadeIn", "ComboFadeIn", 0, "Fade in:", LabelFadeIn, ComboFadeIn);
    Column("LabelFadeOut", "ComboFadeOut", 1, "Fade out:", LabelFadeOut, ComboFadeOut);
    Column("LabelVolume", "ComboVolume", 2, "Volume:", LabelVolume, ComboVolume);
    Column("LabelNormalise", "ComboNormalise", 3, "Normalise to:", LabelNormalise, ComboNormalise);
    LabelGainState = Make<TLabel>(this, "LabelGainState", 0, StateTop, PanelWidth, 13);
    LabelGainState->SetShowAccelChar(false);
    LabelGainState->SetElideWidth(PanelWidth);
}

void TGainPanel::SetListsEnabled(bool Enabled) {
    // Only the four lists change; the captions and the state line stay as they are.
    for (TComboBox* List : {ComboFadeIn, ComboFadeOut, ComboVolume, ComboNormalise})
        List->SetEnabled(Enabled);
}

void TGainPanel::SetState(const QString& Text) {
    // The hint holds the same text, so text cut to the panel's width can still be read in full.
    LabelGainState->SetCaption(Text);
    LabelGainState->SetHint(Text);
}
