#include "GainPanel.h"

#include "ComboBox.h"
#include "Label.h"

namespace {

template <class T> T* Make(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height) {
    T* Control = new T(Parent);
    Control->setObjectName(QString::fromLatin1(Name));
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

TLabel* Caption(QWidget* Parent, const char* Name, int Left, int Top, const char* Text) {
    TLabel* Label = Make<TLabel>(Parent, Name, Left, Top, 140, 13);
    Label->SetAlignment(TAlignment::RightJustify);
    Label->SetCaption(QString::fromUtf8(Text));
    return Label;
}

} // namespace

TGainPanel::TGainPanel(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("GainPanel"));
    resize(PanelWidth, PanelHeight);
    // Two rows of two: the fades, then volume and normalisation; captions right-aligned
    // before their lists, as on the tag page.
    LabelFadeIn = Caption(this, "LabelFadeIn", 0, 10, "Fade in:");
    ComboFadeIn = Make<TComboBox>(this, "ComboFadeIn", 146, 6, 120, 21);
    LabelFadeOut = Caption(this, "LabelFadeOut", 276, 10, "Fade out:");
    ComboFadeOut = Make<TComboBox>(this, "ComboFadeOut", 422, 6, 120, 21);
    LabelVolume = Caption(this, "LabelVolume", 0, 38, "Volume:");
    ComboVolume = Make<TComboBox>(this, "ComboVolume", 146, 34, 120, 21);
    LabelNormalise = Caption(this, "LabelNormalise", 276, 38, "Normalise to:");
    ComboNormalise = Make<TComboBox>(this, "ComboNormalise", 422, 34, 120, 21);
    for (TComboBox* List : {ComboFadeIn, ComboFadeOut, ComboVolume, ComboNormalise})
        connect(List, &TComboBox::Change, this, &TGainPanel::Changed);
}
