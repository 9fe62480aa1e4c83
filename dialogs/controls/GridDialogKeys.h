#pragma once

class CConfigListCtrl;
class QEvent;
class QObject;
class QWidget;

// Enter and Esc never close a dialog that holds a cell grid: pressed in the
// dialog or any of its children they are swallowed, and on their release they
// reach the grid once (ending a cell edit or closing a popup). Call from the
// dialog's application-wide event filter; true when `event` was such a key.
bool RouteDialogKeyToGrid(QWidget& dialog, CConfigListCtrl* grid, QObject* watched, QEvent* event);
