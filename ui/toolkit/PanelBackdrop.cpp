#include "PanelBackdrop.h"

PanelBackdrop::PanelBackdrop() = default;
PanelBackdrop::~PanelBackdrop() = default;

void PanelBackdrop::mouseDown (const juce::MouseEvent&)
{
    if (onDismiss != nullptr)
        onDismiss();
}
