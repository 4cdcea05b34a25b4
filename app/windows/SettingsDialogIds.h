// The settings dialog's resource and control numbers, shared by its template and its code.
#pragma once

#define IDD_SETTINGS 100
#define IDC_PLANTS 101
#define IDC_PLANT_COUNT 102
#define IDC_FRAME_RATE 103
#define IDC_DEFAULTS 104
