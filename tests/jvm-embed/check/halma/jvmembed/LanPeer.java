package halma.jvmembed;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

// A nearby-peer process (one LAN device driven by line commands), read line by line.
final class LanPeer implements AutoCloseable {
    private final Process process;
    private final Writer input;
    private final LinkedBlockingQueue<String> lines = new LinkedBlockingQueue<>();

    LanPeer(String program, String... args) throws IOException {
        String[] command = new String[args.length + 1];
        command[0] = program;
        System.arraycopy(args, 0, command, 1, args.length);
        process = new ProcessBuilder(command).redirectErrorStream(true).start();
        input = new OutputStreamWriter(process.getOutputStream(), StandardCharsets.UTF_8);
        Thread reader = new Thread(() -> {
            try (BufferedReader out = new BufferedReader(
                         new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line = out.readLine(); line != null; line = out.readLine()) {
                    lines.add(line);
                }
            } catch (IOException e) {
                lines.add("ERROR " + e.getMessage());
            }
        }, "peer-output");
        reader.setDaemon(true);
        reader.start();
    }

    void send(String command) throws IOException {
        input.write(command + "\n");
        input.flush();
    }

    // The next line, waiting at most `millis`; null when none came.
    String next(long millis) throws InterruptedException {
        return lines.poll(millis, TimeUnit.MILLISECONDS);
    }

    // Asks the peer to quit and waits for it a moment; a peer that lingers is killed.
    @Override
    public void close() {
        try {
            send("quit");
            if (process.waitFor(5, TimeUnit.SECONDS)) return;
        } catch (IOException e) {
            // already gone
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        process.destroyForcibly();
    }
}
