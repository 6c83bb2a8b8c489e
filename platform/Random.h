// The program's random sources: the C runtime generator with its historical range
// (0 to 32767) and the shared Mersenne-twister engine with its distributions.
#pragma once

#include <random>

constexpr int CRT_RAND_MAX = 32767;
void CrtSrand(unsigned int seed);
int CrtRand(); // 0 ... CRT_RAND_MAX

std::mt19937& RandomEngine();
