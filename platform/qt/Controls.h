#pragma once
// Every control class of the platform layer.

#include "Buttons.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Menus.h"
#include "PageControl.h"
#include "Panel.h"
#include "Timer.h"
#include "TrackBar.h"
