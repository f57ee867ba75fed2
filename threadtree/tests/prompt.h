#pragma once

// The tree tool's prompt as it writes it: in GBK, or in UTF-8 where the locale names that.

#include <string>

inline const std::string prompt_gbk =
    "\xca\xe4\xc8\xeb\xd2\xaa\xcf\xdf\xcb\xf7\xbb\xaf\xb5\xc4\xb6\xfe\xb2\xe6\xca\xf7\xa3\xba";
inline const std::string prompt_utf8 = "输入要线索化的二叉树：";
