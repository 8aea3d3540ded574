#pragma once
// The front end's UI components as templates name them: CanvasHelper,
// CanvasScaleMatchModifier, ToastHolder (with the toast it shows), ButtonController, ShowAnimation,
// ShowAnimationTranform, ImageScaleTick, CustomSelectOptionUI, TabController, TabHeader and sprite.
// Fields as in engine/ui/ui_components.h: the components' own names, unknown ones refused.
// CanvasHelper names its safe-area child: {"type": "CanvasHelper", "safeArea": {"ref": id}}.
// A screen that loads a "ui/..." template calls this first (it may be called again).
void RegisterFrontendUiComponents();
