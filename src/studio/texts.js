// The shell's own notice texts.
export const bridgeFailed = (reason) => `Kartenaktion fehlgeschlagen: ${reason}`;
