# Question bank, pictures and sign page -> build/content (copied into dist/ by the page build).
.PHONY: content test-content
content: setup

test-content: setup
