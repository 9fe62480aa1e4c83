#pragma once

#include "document/DocumentServices.h"

class CTolvenhartApp;

// What a project document takes from the running program: its prompter, the
// bedrock soil, the product catalogue, the calculation program, the unit system
// and the start choice of the application.
DocumentServices ApplicationDocumentServices(CTolvenhartApp& app);
