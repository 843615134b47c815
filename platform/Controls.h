// The platform's plumbing of controls: the Qt widget behind each control and
// its place among its parent's. Only platform sources (and the test input that
// delivers events to the widgets) include this.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/Forms.h"

// Owns the control's widget and the controls placed on it. A control freed
// before its parent leaves the parent's list; a parent frees what is left.
// Bounds are in game pixels of the parent; the widget stands at them times the
// zoom. A window's widget is placed in screen pixels, so its bounds are unused.
struct WidgetHandle {
  explicit WidgetHandle(QWidget* w);
  virtual ~WidgetHandle();
  virtual void SetVisible(bool value);
  virtual bool IsWindow() const { return false; }
  // Places the widget at its bounds at the present zoom.
  virtual void ApplyZoom();

  QPointer<QWidget> widget;
  QRect bounds;
  TControl* owner = nullptr;
  std::vector<TControl*> children;
  bool visible = true;
  bool windowed = false;  // panels, edits, forms: above images and labels
  std::string hint;
};

// Marks a widget as a panel's, an edit's or a form's, which stand above
// images and labels among their siblings.
void MarkWindowed(QWidget* widget, bool windowed);
// Places a new control's widget in its parent's stacking order: images and
// labels below the parent's panels and edits.
void StackNewControl(WidgetHandle& handle);
QWidget* WidgetOf(const TControl& control);
TForm* FormOf(const TControl& control);
// The main form's close ends the program (the application marks its first form).
void MakeMainForm(TForm& form);

// Places the control and everything on it at the present zoom (Pictures.h).
void ApplyZoomToTree(TControl& control);
