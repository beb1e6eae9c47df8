fun describe(x: Any): String = when (x) {
    is Int -> "integer"
    is String -> "text of length ${x.length}"
    else -> "unknown"
}
