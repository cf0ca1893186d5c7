#pragma once

// Object names of the window's panels, their controls and its actions. Code
// sets them and tests find widgets by them, so both read them from here.
namespace ObjectNames {

// Device operation panel and item property panel controls.
namespace Panel {
} // namespace Panel

// Main window actions, menus, tool bars and docks.
namespace Window {
} // namespace Window

} // namespace ObjectNames
