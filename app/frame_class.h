// The window class of the frame's windows. The skinning library skins the windows of this class
// and the controls inside them, and the programs that look at the tool from outside find its
// windows by it: all of them take the name from here, so this header includes nothing (the
// library is built without the C++ library).
#pragma once

inline constexpr char kFrameClass[] = "VantrelFrame";
// The same name for the platform's W calls: the frame's windows are Unicode windows.
inline constexpr wchar_t kFrameClassW[] = L"VantrelFrame";
