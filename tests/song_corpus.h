// Where the tests find the song corpus (real CMF songs written by others,
// never copied into the tree), and the one reason they give for skipping
// without it, which the test run's summary counts.
#pragma once

inline constexpr const char* kNoCorpus = "the song corpus ../shared/corpus is not beside the checkout";
