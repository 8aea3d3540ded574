#pragma once
// The two stored counters that pace adverts and the first-run flow: game starts (and home
// screen openings) and song starts. Every change is written and saved at once; a raise stops
// at INT_MAX instead of wrapping. Main thread only.
class PlayCounter {
public:
    static int GetPlayGameCount();
    static void SetPlayGameCount(int count);
    static void IncreasePlayGameCount();
    static int GetPlaySongCount();
    static void SetPlaySongCount(int count);
    static void IncreasePlaySongCount();
};
