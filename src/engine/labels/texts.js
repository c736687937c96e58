// The notice texts of the labels.
export const NO_LABEL_MOVED = "Keine Beschriftung wurde verschoben.";
export const LABELS_RESET = "Beschriftungen stehen wieder an ihrem Platz.";
