package halma.embed;

// What the game tells its host about itself (HalmaNuvi.status).
public record GameStatus(int width, int height, boolean running, boolean ended,
        boolean musicPlaying, boolean musicPaused, boolean effectsPaused, boolean keyboardShown,
        long frames, double gameTime, int dialog, String screen) {}
