// The settings dialog's resource and control numbers, shared by its template and its code.
#pragma once

#define IDD_SETTINGS 100
#define IDC_BLADES 101
#define IDC_BLADE_COUNT 102
#define IDC_FRAME_RATE 103
#define IDC_DEFAULTS 104
