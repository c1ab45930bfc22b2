#pragma once
// The program's resources, as Resources.rc and the code both name them.
#define QUINTAVO_ICON 1
#define QUINTAVO_NAME_PROMPT 100
#define QUINTAVO_NAME_LABEL 101
#define QUINTAVO_NAME_FIELD 102
