#pragma once

struct DesignReport;
class QWidget;

// Tells the user, in one notice, what the design asks for that cannot be
// honoured and how far it reaches outside the work area (window-modal, not
// blocking). Nothing when the report is empty; false then.
bool showDesignReport(QWidget *parent, const DesignReport &report);
