#pragma once
// The window a new window of ours opens over. Owned by it, the new window stays above it, also
// while it is in the topmost band, where the palette is whenever another program is in front.
class QWidget;

namespace kwimp::ui {

// The modal window open, else the active window, else a shown window of ours that is not
// minimized (the palette while another program has the focus); null when there is none.
QWidget* FrontWindow();

}  // namespace kwimp::ui
