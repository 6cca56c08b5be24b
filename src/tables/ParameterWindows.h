#pragma once

// The parameter windows by the object name of the Parameters menu item that
// opens them. The main window enables the items found here and opens their
// windows modally; a new table window is added to this list only.

#include "ParameterTable.h"

#include <memory>
#include <string_view>

class QWidget;

namespace px3 {

class ParameterForm;

bool hasParameterWindow(std::string_view menuItem);

// The window of a menu item, not yet shown; null for an item without one.
std::unique_ptr<ParameterForm> createParameterWindow(std::string_view menuItem, const TableContext &context,
                                                     QWidget *parent);

} // namespace px3
