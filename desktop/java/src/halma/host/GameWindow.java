package halma.host;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.SwingUtilities;

// The Swing window: shows the game's frames, turns the mouse into touches (one finger),
// Escape into the back key, the close button into the game's close, typed keys into text,
// minimising into the background, and a resized window into a resized surface. Everything it
// hears goes to the game as posted input.
public final class GameWindow {
    private final GameSession session;
    private final JFrame frame = new JFrame("Halma Nuvi");
    private final View view = new View();

    private final class View extends JComponent {
        private static final long serialVersionUID = 1L;
        private transient BufferedImage image;
        private transient String toast;

        synchronized void show(byte[] rgba, int width, int height, String toastText) {
            if (image == null || image.getWidth() != width || image.getHeight() != height) {
                image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
            }
            int[] row = new int[width];
            for (int y = 0; y < height; y++) {
                int at = y * width * 4;
                for (int x = 0; x < width; x++, at += 4) {
                    row[x] = (rgba[at] & 0xff) << 16 | (rgba[at + 1] & 0xff) << 8
                            | (rgba[at + 2] & 0xff);
                }
                image.setRGB(0, y, width, 1, row, 0, width);
            }
            toast = toastText;
        }

        @Override
        protected synchronized void paintComponent(Graphics g) {
            if (image == null) return;
            Graphics2D g2 = (Graphics2D) g;
            g2.drawImage(image, 0, 0, getWidth(), getHeight(), null);
            if (toast != null) {
                g2.setRenderingHint(RenderingHints.KEY_ANTIALIASING,
                        RenderingHints.VALUE_ANTIALIAS_ON);
                g2.setFont(new Font(Font.SANS_SERIF, Font.PLAIN, Math.max(12, getHeight() / 32)));
                int w = g2.getFontMetrics().stringWidth(toast) + 32;
                int h = g2.getFontMetrics().getHeight() + 16;
                int x = (getWidth() - w) / 2;
                int y = getHeight() - h - getHeight() / 10;
                g2.setColor(new Color(40, 40, 40, 220));
                g2.fillRoundRect(x, y, w, h, h, h);
                g2.setColor(Color.WHITE);
                g2.drawString(toast, x + 16, y + h - 8 - g2.getFontMetrics().getDescent());
            }
        }

        // A window position as a surface pixel.
        float surfaceX(MouseEvent e) {
            return e.getX() * (float) session.width() / Math.max(1, getWidth());
        }

        float surfaceY(MouseEvent e) {
            return e.getY() * (float) session.height() / Math.max(1, getHeight());
        }
    }

    public GameWindow(GameSession session) {
        this.session = session;
    }

    // Opens the window (on the event thread).
    public void open() {
        SwingUtilities.invokeLater(() -> {
            view.setPreferredSize(new Dimension(session.width(), session.height()));
            view.setFocusable(true);
            MouseAdapter mouse = new MouseAdapter() {
                @Override
                public void mousePressed(MouseEvent e) {
                    session.postTouch(halma.embed.HalmaNuvi.TOUCH_BEGAN, 0, view.surfaceX(e),
                            view.surfaceY(e));
                }

                @Override
                public void mouseDragged(MouseEvent e) {
                    session.postTouch(halma.embed.HalmaNuvi.TOUCH_MOVED, 0, view.surfaceX(e),
                            view.surfaceY(e));
                }

                @Override
                public void mouseReleased(MouseEvent e) {
                    session.postTouch(halma.embed.HalmaNuvi.TOUCH_ENDED, 0, view.surfaceX(e),
                            view.surfaceY(e));
                }
            };
            view.addMouseListener(mouse);
            view.addMouseMotionListener(mouse);
            view.addKeyListener(new KeyAdapter() {
                @Override
                public void keyPressed(KeyEvent e) {
                    if (e.getKeyCode() == KeyEvent.VK_ESCAPE) session.postBack();
                    if (e.getKeyCode() == KeyEvent.VK_BACK_SPACE) session.postDeleteBackward();
                }

                @Override
                public void keyTyped(KeyEvent e) {
                    char c = e.getKeyChar();
                    if (c == KeyEvent.CHAR_UNDEFINED || c == 27 || c == '\b') return;
                    session.postText(String.valueOf(c));
                }
            });
            view.addComponentListener(new ComponentAdapter() {
                @Override
                public void componentResized(ComponentEvent e) {
                    if (view.getWidth() > 0 && view.getHeight() > 0
                            && (view.getWidth() != session.width()
                                    || view.getHeight() != session.height())) {
                        session.postResize(view.getWidth(), view.getHeight());
                    }
                }
            });
            frame.addWindowListener(new WindowAdapter() {
                @Override
                public void windowIconified(WindowEvent e) {
                    session.postBackground();
                }

                @Override
                public void windowDeiconified(WindowEvent e) {
                    session.postForeground();
                }

                // As halma does: the game decides (its pause dialog first mid-game).
                @Override
                public void windowClosing(WindowEvent e) {
                    session.postClose();
                }
            });
            frame.setDefaultCloseOperation(JFrame.DO_NOTHING_ON_CLOSE);
            frame.add(view);
            frame.pack();
            frame.setLocationRelativeTo(null);
            frame.setVisible(true);
            view.requestFocusInWindow();
        });
    }

    // Called by the game's thread with each new frame.
    public void show(byte[] rgba, int width, int height) {
        view.show(rgba, width, height, JavaHost.current().toasts().current());
        view.repaint();
    }

    public void close() {
        SwingUtilities.invokeLater(frame::dispose);
    }
}
