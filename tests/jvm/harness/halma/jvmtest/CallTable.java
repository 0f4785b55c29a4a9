package halma.jvmtest;

import java.util.List;

// The calls and callbacks of one part of the bridge. The check runs every table it is given,
// so another part of the bridge joins by adding its own table to HostBridgeCheck.TABLES.
public interface CallTable {
    List<ExpectedCall> calls();

    List<ExpectedCallback> callbacks();
}
