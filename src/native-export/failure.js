/**
 * The text form of a failure: a host rejection is one plain text and stays
 * as it is; an error shows as its name, a colon, a blank and its message.
 */
export function failureText(failure) {
  if (typeof failure === "string") return failure;
  try {
    return String(failure);
  } catch {
    // An object without a text form (no prototype, a throwing toString)
    // still has to end in a message rather than in a broken chain.
    const name = typeof failure?.name === "string" && failure.name ? failure.name : "Error";
    const message = typeof failure?.message === "string" ? failure.message : "";
    return message ? `${name}: ${message}` : name;
  }
}
