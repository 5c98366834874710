#pragma once

// The report's CAD page: the CAD picture of the diagram on the chosen print scale, one page of the
// scale's paper size without margins.

// Lets the report draw its CAD page with the CAD picture. Called once by each program at start-up.
void RegisterCadReportPage();
