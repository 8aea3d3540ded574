#pragma once
// The state of a play session.
enum class GameState {
    PREPARING = 0,       // before play, during a countdown, or while a resume waits
    PLAYING = 1,         // the clocks run, notes scroll, touches are judged
    PAUSE = 2,           // paused by the player or by the application going to the background
    GAME_OVER = 3,       // health ran out or the game was given up
    PRE_GAME_OVER = 4,   // the song has ended, or the scene is about to be left
    PAUSE_TUTORIAL = 5,  // frozen while the tutorial explains something; touches still count
};
