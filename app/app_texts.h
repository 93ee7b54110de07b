#pragma once

// The texts of start-up and shutdown.

inline constexpr char kExitQuestionMenu[] = "请问您是否真的确定退出[Velmora]Orvandel？";
inline constexpr char kExitQuestionClose[] = "请问您是否真的确定退出[Velmora]Orvandel";
